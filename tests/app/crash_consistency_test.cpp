// kill -9 at random moments of the batch verbs, the built program as a
// pipeline runs it. After each kill every user file must be the complete old
// or the complete new one, and a clean run after it must succeed and leave
// no temporaries. TIPSMITH_KILLS sets the number of kills per case (CI runs
// a few dozen; a longer soak can run thousands).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/byte_strings.h"
#include "support/files.h"
#include "support/temp_dir.h"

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

pid_t start(const std::string& verb, const std::string& dir) {
    std::string path_option = "PATH=" + dir + "/";
    std::vector<char*> argv = {const_cast<char*>(TIPSMITH_BIN), const_cast<char*>(verb.c_str()),
                               path_option.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, TIPSMITH_BIN, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << "cannot start " TIPSMITH_BIN;
    return rc == 0 ? pid : -1;
}

int finish(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    const char* verb;
    std::function<void(const std::string& dir)> prepare;  // the files before the run
};

void run_case(const Case& c) {
    TempDir scratch("ts_crash");
    const std::string dir = scratch.path();
    c.prepare(dir);
    const Files before = files_in(dir);

    // The complete run, timed, gives the new files and the span to kill in.
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(finish(start(c.verb, dir)), 0) << c.name;
    const auto span = std::chrono::steady_clock::now() - t0;
    const Files after = files_in(dir);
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
        pid_t pid = start(c.verb, dir);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(at));
        ::kill(pid, SIGKILL);
        finish(pid);

        const Files now = files_in(dir);
        std::vector<std::string> names;
        for (const auto& [name, data] : before) names.push_back(name);
        for (const auto& [name, data] : after) names.push_back(name);
        for (const auto& [name, data] : now)
            if (!is_temporary(name)) names.push_back(name);
        for (const std::string& name : names) {
            auto value = [&](const Files& f) -> std::optional<std::string> {
                auto it = f.find(name);
                return it == f.end() ? std::nullopt : std::optional(it->second);
            };
            const auto got = value(now);
            ASSERT_TRUE(got == value(before) || got == value(after))
                << c.name << ": " << name << " is neither the old nor the new file after a kill at "
                << at << " us of " << span_us << " (seed " << seed << ", kill " << k << ")";
        }
        ASSERT_EQ(finish(start(c.verb, dir)), 0) << c.name << ": the clean run after kill " << k;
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
    ASSERT_EQ(finish(start("compile", dir)), 0);
}

const std::string kPalette31 = bytes({113, 94, 127, 111, 63, 31, 7, 26});

TEST(CrashConsistency, KilledCompilesLeaveOldOrNewFiles) {
    run_case({"compile over an older database", "compile", [](const std::string& dir) {
                  compiled(dir, help_text(150, "old", false));
                  write(dir, "HELP.TXT", help_text(300, "new", true));
              }});
    run_case({"first compile", "compile", [](const std::string& dir) {
                  write(dir, "HELP.TXT", help_text(300, "first", false));
              }});
}

TEST(CrashConsistency, KilledRewritesLeaveOldOrNewFiles) {
    run_case({"rewrite", "rewrite", [](const std::string& dir) {
                  compiled(dir, help_text(300, "text", false));
                  write(dir, "help.bak", "the previous backup\r\n");
              }});
    // The palette's help-body colour changed: the rewrite re-tags HELP.DAT first.
    run_case({"rewrite after a palette change", "rewrite", [](const std::string& dir) {
                  compiled(dir, help_text(300, "text", false));
                  write(dir, "palette.hlp", kPalette31);
              }});
}

}  // namespace
}  // namespace tipsmith
