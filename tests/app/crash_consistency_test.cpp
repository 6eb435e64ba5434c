// kill -9 at random moments of the batch verbs, the built program as a
// pipeline runs it, and of the capture import's insertion into HELP.DAT and
// deletion from CAPTURES.DBF (the real import on a scripted console,
// import_driver). After each kill
// every user file must be the complete old or the complete new one, and a
// clean run after it must succeed and leave no temporaries. TIPSMITH_KILLS
// sets the number of kills per case (CI runs a few dozen; a longer soak can
// run thousands).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../capture/capture_fixtures.h"
#include "capture/capture_list.h"
#include "help_database/index_record.h"
#include "platform/tables/number_text.h"
#include "platform/tables/table.h"
#include "platform/tables/work_areas.h"
#include "support/byte_strings.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/test_screen.h"
#include "viewer/host.h"
#include "viewer/topic_index.h"

extern char** environ;

namespace tipsmith {
namespace {

namespace fs = std::filesystem;
using testing::bytes;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

using Files = std::map<std::string, std::string>;  // name -> bytes

Files files_in(const std::string& dir) {
    Files files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = read_file(e.path());
    return files;
}

void restore(const std::string& dir, const Files& files) {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    for (const auto& [name, data] : files) write_file(dir + "/" + name, data);
}

bool is_temporary(const std::string& name) {
    return !name.empty() && name[0] == '.';
}

// A running program: its process, and the read end of its standard output
// when it is watched for a mark.
struct Run {
    pid_t pid = -1;
    int out = -1;
};

// Starts `args` (the program first); standard output goes to a pipe when
// `watched`, else with standard error to /dev/null.
Run start(const std::vector<std::string>& args, bool watched = false) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipe_fds[2] = {-1, -1};
    if (watched) {
        EXPECT_EQ(::pipe2(pipe_fds, O_CLOEXEC), 0);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (watched)
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    int rc = posix_spawn(&run.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << "cannot start " << args[0];
    if (rc != 0) run.pid = -1;
    if (watched) {
        ::close(pipe_fds[1]);
        run.out = pipe_fds[0];
    }
    return run;
}

// Waits for the program's mark: true when it wrote one, false when it
// ended without.
bool marked(const Run& run) {
    char c = 0;
    for (;;) {
        ssize_t n = ::read(run.out, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        return n == 1;
    }
}

int finish(const Run& run) {
    if (run.out >= 0) ::close(run.out);
    int status = 0;
    while (::waitpid(run.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> verb(const std::string& name, const std::string& dir) {
    return {TIPSMITH_BIN, name, "PATH=" + dir + "/"};
}

int kills_per_case() {
    const char* env = std::getenv("TIPSMITH_KILLS");
    int n = env != nullptr ? std::atoi(env) : 0;
    return n > 0 ? n : 30;
}

// A help text long enough that a run takes a while: topics of coloured
// lines, with a coloured first heading (so a compile re-tags) when asked.
std::string help_text(int topics, const std::string& word, bool coloured_heading) {
    std::string text = "Lines before the first heading are kept.\r\n";
    const std::string hue = "      " + bytes({31, '%', 47, '%', 113, '!'});
    for (int t = 1; t <= topics; ++t) {
        std::string heading = "#$$" + word + " topic " + std::to_string(t);
        if (coloured_heading && t == 1)
            heading.resize(72, ' '), heading += "      " + bytes({30, 'h'});
        text += heading + "\r\n";
        for (int l = 0; l < 12; ++l) {
            std::string line =
                word + " line " + std::to_string(l) + " of topic " + std::to_string(t);
            line.resize(72, ' ');
            text += line + hue + "\r\n";
        }
    }
    return text;
}

struct Case {
    const char* name;
    std::function<std::vector<std::string>(const std::string& dir)> program;
    std::function<void(const std::string& dir)> prepare;  // the files before the run
    // Kill moments count from the program's mark on standard output (the
    // start of the part under test) instead of from its start.
    bool from_mark = false;
    // Further checks of the files after a kill, when given.
    std::function<void(const std::string& dir)> check = {};
};

// Table files carry the date of their last change (header bytes 1 to 3):
// a new file made on another day than the complete run's is still the new
// file. (The old file is compared with its date.)
// The record of the help files' last agreement holds where and when each
// file was as well as what it held: only the what is compared.
std::string sync_contents(const std::string& data) {
    std::string out;
    std::istringstream in(data);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string a, b, c;
        words >> a >> b >> c;
        out += a + " " + b + " " + c + "\n";
    }
    return out;
}

std::string undated(const std::string& name, std::string data) {
    if (name == "helpsync.hlp") return sync_contents(data);
    std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : "";
    for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if ((ext == ".DAT" || ext == ".DBF") && data.size() > 4) data.replace(1, 3, 3, '\0');
    return data;
}

// Starts the case's program; with `from_mark`, returns once it marked.
Run begin(const Case& c, const std::string& dir) {
    Run run = start(c.program(dir), c.from_mark);
    if (c.from_mark && run.pid > 0) {
        EXPECT_TRUE(marked(run)) << c.name << ": no mark";
    }
    return run;
}

void run_case(const Case& c) {
    TempDir scratch("ts_crash");
    const std::string dir = scratch.path();
    c.prepare(dir);
    const Files before = files_in(dir);

    // The complete run, timed, gives the new files and the span to kill in.
    Run complete = begin(c, dir);
    ASSERT_GT(complete.pid, 0);
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(finish(complete), 0) << c.name;
    const auto span = std::chrono::steady_clock::now() - t0;
    const Files after = files_in(dir);
    ASSERT_NE(after, before) << c.name << ": the complete run changed nothing";
    for (const auto& [name, data] : after) ASSERT_FALSE(is_temporary(name)) << c.name << name;

    std::random_device seed_source;
    const unsigned seed = seed_source();
    std::mt19937 pick(seed);
    const long span_us = std::chrono::duration_cast<std::chrono::microseconds>(span).count();
    std::uniform_int_distribution<long> moment(0, span_us + span_us / 10);
    const int kills = kills_per_case();
    for (int k = 0; k < kills; ++k) {
        restore(dir, before);
        const long at = moment(pick);
        Run run = begin(c, dir);
        ASSERT_GT(run.pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(at));
        ::kill(run.pid, SIGKILL);
        finish(run);

        const Files now = files_in(dir);
        std::vector<std::string> names;
        for (const auto& [name, data] : before) names.push_back(name);
        for (const auto& [name, data] : after) names.push_back(name);
        for (const auto& [name, data] : now)
            if (!is_temporary(name)) names.push_back(name);
        for (const std::string& name : names) {
            auto value = [&](const Files& f, bool dated) -> std::optional<std::string> {
                auto it = f.find(name);
                if (it == f.end()) return std::nullopt;
                return dated ? it->second : undated(name, it->second);
            };
            // The record is dropped while a step replaces the files (the clean
            // run below then meets no record that contradicts them).
            const bool dropped_record = name == "helpsync.hlp" && !value(now, true);
            ASSERT_TRUE(value(now, true) == value(before, true) ||
                        value(now, false) == value(after, false) || dropped_record)
                << c.name << ": " << name << " is neither the old nor the new file after a kill at "
                << at << " us of " << span_us << " (seed " << seed << ", kill " << k << ")";
        }
        if (c.check) {
            SCOPED_TRACE(std::string(c.name) + ", kill " + std::to_string(k));
            c.check(dir);
            if (::testing::Test::HasFatalFailure()) return;
        }
        ASSERT_EQ(finish(start(c.program(dir))), 0) << c.name << ": the clean run after kill " << k;
        for (const auto& [name, data] : files_in(dir))
            ASSERT_FALSE(is_temporary(name))
                << c.name << ": " << name << " left after the clean run (seed " << seed << ", kill "
                << k << " at " << at << " us)";
    }
}

void write(const std::string& dir, const std::string& name, const std::string& data) {
    write_file(dir + "/" + name, data);
}

// Compiles `text` in `dir` with the program, for a starting state.
void compiled(const std::string& dir, const std::string& text) {
    write(dir, "HELP.TXT", text);
    ASSERT_EQ(finish(start(verb("compile", dir))), 0);
}

std::vector<std::string> compile(const std::string& dir) {
    return verb("compile", dir);
}
std::vector<std::string> rewrite(const std::string& dir) {
    return verb("rewrite", dir);
}

const std::string kPalette31 = bytes({113, 94, 127, 111, 63, 31, 7, 26});

TEST(CrashConsistency, KilledCompilesLeaveOldOrNewFiles) {
    run_case({"compile over an older database", compile, [](const std::string& dir) {
                  compiled(dir, help_text(150, "old", false));
                  write(dir, "HELP.TXT", help_text(300, "new", true));
              }});
    run_case({"first compile", compile, [](const std::string& dir) {
                  write(dir, "HELP.TXT", help_text(300, "first", false));
              }});
}

TEST(CrashConsistency, KilledRewritesLeaveOldOrNewFiles) {
    run_case({"rewrite", rewrite, [](const std::string& dir) {
                  compiled(dir, help_text(300, "text", false));
                  write(dir, "help.bak", "the previous backup\r\n");
              }});
    // The palette's help-body colour changed: the rewrite re-tags HELP.DAT first.
    run_case({"rewrite after a palette change", rewrite, [](const std::string& dir) {
                  compiled(dir, help_text(300, "text", false));
                  write(dir, "palette.hlp", kPalette31);
              }});
}

// The characters of a cell string.
std::string characters(std::string_view cells) {
    std::string chars;
    for (std::size_t i = 0; i < cells.size(); i += 2) chars += cells[i];
    return chars;
}

// The viewer loads the topic index of HELP.DAT, and every topic entry leads
// to the heading line of its topic, its lines inside the table.
void viewer_reads_every_topic(const std::string& dir, int topics) {
    testing::TestScreen s;
    s.rt.settings.HPATH = dir + "/";
    LDHELPMU(s.rt, false);
    const TopicIndex& index = s.rt.index;
    ASSERT_EQ(index.NO_TOPICS, topics);
    ASSERT_TRUE(USEHELP(s.rt, false));
    Table& help = s.areas.current();
    const int text = help.field_index("TEXT");
    ASSERT_GE(text, 0);
    for (int t = 1; t <= topics; ++t) {
        help.GOTO(index.ST_REC + t);
        const TopicEntry entry = read_topic_entry(help.field_view(text));
        ASSERT_LE(entry.heading + entry.length, help.LASTREC()) << "topic " << t;
        const std::string name = "text topic " + std::to_string(t);
        ASSERT_EQ(index.TOPIC[static_cast<std::size_t>(t - 1)].substr(0, name.size() + 1),
                  name + " ");
        help.GOTO(entry.heading);
        ASSERT_NE(characters(help.field_view(text)).find(name + " "), std::string::npos)
            << name << " does not start on its heading line";
    }
}

// The capture import driven to its insertion: one blank line and the three
// rows of the dummy panel go in after record `kWorkingLine`, into the middle
// of a large help database.
constexpr int kImportTopics = 300;
constexpr int kWorkingLine = 2000;

TEST(CrashConsistency, KilledCaptureInsertionsLeaveOldOrNewFiles) {
    run_case({"capture insertion",
              [](const std::string& dir) -> std::vector<std::string> {
                  return {IMPORT_DRIVER, dir, "insert", std::to_string(kWorkingLine)};
              },
              [](const std::string& dir) {
                  compiled(dir, help_text(kImportTopics, "text", false));
                  write(dir, "CAPTURES.DBF", testing::captures_dbf({testing::dummy_panel_bytes()}));
              },
              true, [](const std::string& dir) { viewer_reads_every_topic(dir, kImportTopics); }});
}

// The import's capture list reads the table: the first capture is there or
// gone, the others all there, in order.
void captures_read(const std::string& dir, int count) {
    WorkAreas areas;
    areas.set_deleted_hidden(true);
    areas.USE(dir + "/CAPTURES.DBF");
    const std::vector<CaptureRecord> captures = read_captures(areas.current());
    ASSERT_TRUE(captures.size() == static_cast<std::size_t>(count) ||
                captures.size() == static_cast<std::size_t>(count - 1))
        << captures.size() << " captures";
    const int first = count - static_cast<int>(captures.size());
    for (std::size_t i = 0; i < captures.size(); ++i)
        ASSERT_EQ(captures[i].SUBJECT.substr(0, 12),
                  "Capture " + STR(first + static_cast<long>(i), 4));
}

constexpr int kCaptures = 200;

TEST(CrashConsistency, KilledCaptureDeletionsLeaveOldOrNewFiles) {
    run_case({"capture deletion",
              [](const std::string& dir) -> std::vector<std::string> {
                  return {IMPORT_DRIVER, dir, "delete"};
              },
              [](const std::string& dir) {
                  compiled(dir, help_text(20, "text", false));
                  std::vector<testing::CaptureBytes> captures;
                  for (int i = 0; i < kCaptures; ++i)
                      captures.push_back({"Capture " + STR(i, 4), 25, 80,
                                          std::string(4000, static_cast<char>('a' + i % 26))});
                  write(dir, "CAPTURES.DBF", testing::captures_dbf(captures));
              },
              true, [](const std::string& dir) { captures_read(dir, kCaptures); }});
}

}  // namespace
}  // namespace tipsmith
