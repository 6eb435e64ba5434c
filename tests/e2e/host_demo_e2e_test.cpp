// The help viewer in a host application, in a real terminal: host-demo's
// fields open their own topics on F1, the topic menu and the page look as
// they should for help texts of several sizes, and Esc gives the host its
// screen back cell for cell, colours included. A second process holding
// HELP.DAT brings up the retry box.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compiled_help_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

namespace fs = std::filesystem;

// Holds a file with an exclusive lock from a process of its own.
class LockHolder {
  public:
    explicit LockHolder(const std::string& file) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(file.c_str(), O_RDWR);
            ::flock(fd, LOCK_EX);
            (void)!::write(ready[1], "x", 1);
            ::pause();
            ::_exit(0);
        }
        char c;
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

  private:
    pid_t pid_ = -1;
};

// `n` characters of a row from column `col`.
std::string text(const TmuxSession& s, int row, int col, int n) {
    std::vector<ShownCell> cells = shown_cells(s.capture_row(row));
    cells.resize(80, ShownCell{" ", SgrColour{}});
    std::string out;
    for (int c = col; c < col + n && c < 80; ++c) out += cells[c].ch;
    return out;
}

// Waits until the screen shows `text` again (help has closed), then
// compares it with `cells` cell for cell.
void expect_screen_back(const TmuxSession& s, const std::string& text,
                        const std::vector<std::vector<ShownCell>>& cells) {
    for (int i = 0; i < 100 && s.capture() != text; ++i) ::usleep(50'000);
    ASSERT_EQ(s.capture(), text);
    const auto now = screen_cells(s);
    for (int r = 0; r < 25; ++r)
        EXPECT_TRUE(now[r] == cells[r]) << "row " << r << "\n" << s.capture(true);
}

class HostDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    }
    // host-demo on the help in `dir` (its own compiled help by default),
    // waiting for the order form.
    std::unique_ptr<TmuxSession> start(const std::string& dir, std::vector<std::string> words = {},
                                       const std::string& term = "xterm-256color") {
        std::vector<std::string> argv = {HOST_DEMO_PATH, "PATH=" + dir + "/"};
        argv.insert(argv.end(), words.begin(), words.end());
        TmuxOptions options;
        options.term = term;
        auto s = std::make_unique<TmuxSession>(argv, options);
        EXPECT_TRUE(s->wait_for_text("Context key HLP_VAR = CUST_ID")) << s->capture();
        return s;
    }
    static std::string own_help() {
        return fs::path(HOST_DEMO_PATH).parent_path().parent_path() / "host-demo";
    }
};

TEST_F(HostDemo, F1OnAFieldOpensItsTopicAndEscGivesTheScreenBack) {
    auto s = start(own_help());
    s->send_text("4711");
    ASSERT_TRUE(s->wait_for_text("4711")) << s->capture();
    const std::string before = s->capture();
    const auto before_cells = screen_cells(*s);
    s->send_keys({"F1"});
    ASSERT_TRUE(s->wait_for_row(4, "  ║ Customer number")) << s->capture();
    EXPECT_NE(s->capture_row(4).find("Help Topic   2 of  10 ║"), std::string::npos);
    EXPECT_NE(s->capture_row(7).find("The customer's number, up to six digits"), std::string::npos);
    s->send_keys({"Escape"});
    expect_screen_back(*s, before, before_cells);

    // Two fields on, F1 shows that field's topic.
    ASSERT_TRUE(play(*s, {{{"Tab", "Tab"}, "HLP_VAR = CUST_ADDR"},
                          {{"F1"}, "  ║ Delivery address", 4},
                          {{"Escape", "Escape"}}}));
    ASSERT_TRUE(s->wait_exit()) << s->capture();
    EXPECT_EQ(s->exit_status(), 0);
    EXPECT_EQ(s->tty_restored(), true);
}

// The Linux console sends neither Alt-F1 nor the Ctrl keys of the topic
// list: the keys the demo's own topic names instead reach every topic.
TEST_F(HostDemo, OnTheLinuxConsoleTheSubstituteKeysOfItsTopicWork) {
    auto s = start(own_help(), {}, "linux");
    ASSERT_TRUE(
        play(*s, {{{"F2"}, "HELP TOPICS"}, {{"K", "Enter"}, "  ║ Keys on the Linux console", 4}}));
    EXPECT_NE(s->capture().find("F2            instead of Alt-F1"), std::string::npos)
        << s->capture();
    EXPECT_NE(s->capture().find("PgUp, PgDn    instead of Ctrl-PgUp, Ctrl-PgDn"),
              std::string::npos);

    struct Paging {
        const char* key;
        const char* counter;
    };
    for (const Paging p :
         {Paging{"PageDown", "Help Topic  10 of  10"}, Paging{"PageUp", "Help Topic   1 of  10"}}) {
        // PageUp from the last page of the list.
        std::vector<std::string> keys = {p.key, "Enter"};
        if (std::string(p.key) == "PageUp") keys.insert(keys.begin(), "PageDown");
        ASSERT_TRUE(play(
            *s, {{{"Escape"}, "Context key HLP_VAR"}, {{"F2"}, "HELP TOPICS"}, {keys, p.counter}}))
            << p.key;
    }
    s->send_keys({"Escape", "Escape"});
    ASSERT_TRUE(s->wait_exit()) << s->capture();
    EXPECT_EQ(s->exit_status(), 0);
}

TEST_F(HostDemo, LongTopicScrollsWithItsScrollBar) {
    auto s = start(own_help());
    for (int i = 0; i < 5; ++i) s->send_keys({"Tab"});
    ASSERT_TRUE(s->wait_for_text("HLP_VAR = LINE_PROD")) << s->capture();
    s->send_keys({"F1"});
    ASSERT_TRUE(s->wait_for_row(4, "  ║ Product code")) << s->capture();
    ASSERT_TRUE(s->wait_for_row(19, "Use <↓> or <↑> to display the rest of the current Topic,"))
        << s->capture();
    EXPECT_EQ(text(*s, 19, 12, 5), "Use <");
    auto bar = [&] {
        std::string b;
        for (int r = 6; r <= 17; ++r) {
            const std::string row = s->capture_row(r);
            b += row.size() > 3 && row.substr(row.size() - 3) == "▓" ? '#' : '.';
        }
        return b;
    };
    EXPECT_EQ(bar(), "########....");
    for (int i = 0; i < 5; ++i) s->send_keys({"Down"});
    ASSERT_TRUE(
        s->wait_for_row(17, "  ║   Scroll with the Up and Down keys to read all of this topic."))
        << s->capture();
    EXPECT_EQ(bar(), "....########");
    s->send_keys({"PageDown"});
    ASSERT_TRUE(s->wait_for_row(4, "  ║ Quantity")) << s->capture();
    s->send_keys({"Escape", "Escape"});
    ASSERT_TRUE(s->wait_exit()) << s->capture();
}

TEST_F(HostDemo, MenusForFiveAndForTwentyTopics) {
    struct Case {
        int topics, bottom;
    };
    for (const Case c : {Case{5, 14}, Case{20, 22}}) {
        SCOPED_TRACE(c.topics);
        CompiledHelpDir dir(TIPSMITH_PATH, c.topics);
        auto s = start(dir.path());  // no topic holds CUST_ID: F1 opens the menu
        s->send_keys({"F1"});
        ASSERT_TRUE(s->wait_for_row(3, "║             HELP TOPICS            ║")) << s->capture();
        EXPECT_EQ(text(*s, 3, 21, 38), "║             HELP TOPICS            ║");
        EXPECT_EQ(text(*s, 2, 21, 38), "╔════════════════════════════════════╗");
        EXPECT_EQ(text(*s, 4, 21, 38), "╟────────────────────────────────────╢");
        EXPECT_EQ(text(*s, c.bottom - 4, 21, 38), "╟────────────────────────────────────╢");
        EXPECT_EQ(text(*s, c.bottom - 1, 21, 38), "║    <Esc> to finish using Help.     ║");
        EXPECT_EQ(text(*s, c.bottom, 21, 38), "╚════════════════════════════════════╝");
        const int list_rows = c.bottom - 9;
        EXPECT_EQ(text(*s, 5 + list_rows - 1, 22, 9),
                  "Topic " + std::to_string(list_rows) + std::string(list_rows < 10 ? 2 : 1, ' '))
            << s->capture();
        // The last topic, then paging with the topic counter.
        const std::string last = std::to_string(c.topics);
        std::string counter = "Help Topic " + std::string(3 - last.size(), ' ') + last + " of " +
                              std::string(3 - last.size(), ' ') + last;
        const std::string before = std::to_string(c.topics - 1);
        ASSERT_TRUE(
            play(*s, {{{"C-PageDown", "Enter"}, counter},
                      {{"PageDown"}, "End of help text"},
                      // The notice stays a second (a key would end it and be used up).
                      {{}, "<PgDn> next Topic", 20},
                      {{"PageUp"}, "Help Topic " + std::string(3 - before.size(), ' ') + before},
                      {{"M-F1"}, "HELP TOPICS"},
                      {{"Escape"}, "Context key HLP_VAR = CUST_ID"},
                      {{"Escape"}}}));
        ASSERT_TRUE(s->wait_exit()) << s->capture();
    }
}

TEST_F(HostDemo, HeldDatabaseBringsUpTheRetryBox) {
    CompiledHelpDir dir(TIPSMITH_PATH, 3);
    auto s = start(dir.path());
    const std::string before = s->capture();
    const auto before_cells = screen_cells(*s);
    {
        LockHolder holder(dir.path() + "/HELP.DAT");
        s->send_keys({"F1"});
        ASSERT_TRUE(s->wait_for_text("HELP file unavailable", 12000)) << s->capture();
        EXPECT_NE(s->capture_row(13).find("Press <Esc> to abort,"), std::string::npos);
        EXPECT_NE(s->capture_row(14).find("<Spacebar> to try again"), std::string::npos);
        s->send_keys({"Escape"});
        expect_screen_back(*s, before, before_cells);
    }
    // With the other process gone, help opens again.
    s->send_keys({"F1"});
    ASSERT_TRUE(s->wait_for_text("HELP TOPICS")) << s->capture();
    s->send_keys({"Escape", "Escape"});
    ASSERT_TRUE(s->wait_exit()) << s->capture();
}

// Two users of a host installed with a help directory that neither may
// write, whose palette asks for a help-body colour other than the one
// HELP.DAT was tagged with: both have help open at once, in the colours the
// database holds, and nothing is written.
TEST_F(HostDemo, TwoUsersReadAReadOnlyHelpDirectoryAtOnce) {
    CompiledHelpDir dir(TIPSMITH_PATH, 3);
    std::vector<std::string> argv = {HOST_DEMO_PATH, "PATH=" + dir.path() + "/"};
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no setpriv to run the host as an ordinary user";
        argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    {
        std::ofstream palette(dir.path() + "/palette.hlp", std::ios::binary | std::ios::trunc);
        palette << std::string{113, 94, 127, 111, 63, 31, 7, 26};
    }
    const std::string dat = dir.path() + "/HELP.DAT";
    std::ifstream in(dat, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    for (const char* f : {"/HELP.DAT", "/palette.hlp", "/HELP.TXT"})
        ASSERT_EQ(::chmod((dir.path() + f).c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    struct Writable {
        std::string d;
        ~Writable() { ::chmod(d.c_str(), 0755); }
    } writable{dir.path()};

    TmuxSession first(argv), second(argv);
    for (TmuxSession* s : {&first, &second})
        ASSERT_TRUE(s->wait_for_text("Context key HLP_VAR = CUST_ID")) << s->capture();
    first.send_keys({"F1"});
    ASSERT_TRUE(first.wait_for_text("HELP TOPICS")) << first.capture();
    second.send_keys({"F1"});
    ASSERT_TRUE(second.wait_for_text("HELP TOPICS", 2000)) << second.capture();
    first.send_keys({"Down", "Enter"});
    ASSERT_TRUE(first.wait_for_text("Help Topic   2 of   3")) << first.capture();
    EXPECT_NE(first.capture().find("Line 4 of topic 2"), std::string::npos) << first.capture();
    // The page ends at the next heading, found by the tag the file holds.
    EXPECT_EQ(first.capture().find("Topic 3"), std::string::npos) << first.capture();
    EXPECT_EQ(first.capture().find("HELP file unavailable"), std::string::npos);
    EXPECT_EQ(second.capture().find("HELP file unavailable"), std::string::npos);
    for (TmuxSession* s : {&first, &second}) {
        s->send_keys({"Escape", "Escape"});
        for (int i = 0; i < 3 && !s->wait_exit(1000); ++i) s->send_keys({"Escape"});
        EXPECT_EQ(s->exit_status(), 0) << s->capture();
    }
    std::ifstream again(dat, std::ios::binary);
    EXPECT_EQ(
        std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
        stored);
}

// A host left running while its help is compiled again shows the new
// topics at the next F1.
TEST_F(HostDemo, HelpCompiledAgainWhileTheHostRunsIsReadAgain) {
    CompiledHelpDir dir(TIPSMITH_PATH, 7);
    auto s = start(dir.path());
    s->send_keys({"F1"});
    ASSERT_TRUE(s->wait_for_text("Topic 7")) << s->capture();
    s->send_keys({"Escape"});
    // Help has closed (and with it the database) once the menu has gone.
    for (int i = 0; i < 100 && s->capture().find("HELP TOPICS") != std::string::npos; ++i)
        ::usleep(50'000);
    ASSERT_EQ(s->capture().find("HELP TOPICS"), std::string::npos) << s->capture();
    {
        std::ofstream txt(dir.path() + "/HELP.TXT", std::ios::binary | std::ios::trunc);
        txt << "#$$First of two\r\n  one\r\n#$$Second of two\r\n  two\r\n";
    }
    const std::string cmd =
        std::string(TIPSMITH_PATH) + " compile PATH=" + dir.path() + "/ >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    s->send_keys({"F1"});
    ASSERT_TRUE(s->wait_for_text("Second of two")) << s->capture();
    EXPECT_EQ(s->capture().find("Topic 7"), std::string::npos) << s->capture();
    ASSERT_TRUE(play(*s, {{{"Enter"}, "Help Topic   1 of   2"},
                          {{"PageDown"}, "Help Topic   2 of   2"},
                          {{"Escape", "Escape"}}}));
    ASSERT_TRUE(s->wait_exit()) << s->capture();
}

}  // namespace
}  // namespace tipsmith::e2e
