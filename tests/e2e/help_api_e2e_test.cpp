// The C interface in a real terminal: an ncurses form gets help over its own
// screen and its screen back exactly; a host with raw termios on the
// alternate screen stays there; `tipsmith view` shows help and exits with
// its codes.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compiled_help_dir.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

// CPU time (user + system, clock ticks) a process has used.
long cpu_ticks(int pid) {
    // Fields are counted from just after the last ')' because the command name in parentheses may
    // itself hold spaces; the +2 skips ") ", so for "42 (a b) S 1 ..." the first field read is
    // "S", which is field 3, hence the counter's start.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    // Every field is read, but only field 14 (user time) and field 15 (system time) are kept.
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// "1" when the pane shows the alternate screen, "0" when the normal one.
std::string alternate_on(const TmuxSession& s) {
    // tmux's display output ends with a newline, which is dropped so callers can compare against
    // "1" or "0" directly.
    std::string on = s.display("#{alternate_on}");
    if (!on.empty() && on.back() == '\n') on.pop_back();
    return on;
}

// The screen's text with its rows run together, so that a message wrapped
// at the pane's edge reads whole.
std::string flat(const TmuxSession& s) {
    std::string text = s.capture();
    // With the newlines gone, a message that the pane wrapped at its width can be found by one
    // find().
    std::erase(text, '\n');
    return text;
}

// Waits until the screen is `text` again.
bool wait_for_screen(const TmuxSession& s, const std::string& text) {
    // Polls up to 100 times at 50 ms, about five seconds, comparing the capture with colours
    // included, so a screen with the right text but wrong colours does not count.
    for (int i = 0; i < 100; ++i) {
        if (s.capture(true) == text) return true;
        ::usleep(50'000);
    }
    return false;
}

// Every test skips without tmux; the compiled help directory is shared by the tests below, which
// reach topics 1 to 3 through the contexts KEY1. to KEY3.
class HelpApi : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    }
    CompiledHelpDir help{TIPSMITH_PATH, 3};
};

// Two rounds of F1 and Escape show that the second call gives the form back exactly too, not just
// the first.
TEST_F(HelpApi, CursesFormGetsHelpOverItsScreenAndItsScreenBackExactly) {
    TmuxSession s({CURSES_HELP_HOST_PATH, help.path(), "KEY2."});
    ASSERT_TRUE(s.wait_for_text("F1 help  F2 result")) << s.capture();
    const std::string form = s.capture(true);
    const std::string title_row = s.capture_row(0, true);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        s.send_keys({"F1"});
        ASSERT_TRUE(s.wait_for_row(4, "  ║ Topic 2")) << s.capture();
        // The form shows around the window, toned down to one colour.
        EXPECT_EQ(s.capture_row(0).substr(0, 14), " CUSTOMER FORM");
        const std::vector<ShownCell> title = shown_cells(s.capture_row(0, true));
        ASSERT_GE(title.size(), 14u);
        EXPECT_NE(s.capture_row(0, true), title_row);
        for (int c = 1; c < 14; ++c) EXPECT_EQ(title[c].colour, title[1].colour) << c;

        // Waiting for a key costs no CPU time.
        const int pid = s.program_pid();
        ASSERT_GT(pid, 0);
        const long before = cpu_ticks(pid);
        ::sleep(2);
        EXPECT_LE(cpu_ticks(pid) - before, 5);

        s.send_keys({"Escape"});
        ASSERT_TRUE(wait_for_screen(s, form)) << s.capture(true) << "\n---\n" << form;
    }
    // F2 reports the value F1's call returned, 0 here, and the topic shown last.
    s.send_keys({"F2"});
    EXPECT_TRUE(s.wait_for_row(23, "result=0 topic=[Topic 2] error=[]")) << s.capture();

    // Typing reaches the form, and the keypad is still decoded by curses.
    s.send_text("abc");
    EXPECT_TRUE(s.wait_for_text("Name: [abc")) << s.capture();
    s.send_keys({"Down"});
    EXPECT_TRUE(s.wait_for_row(23, "key: down")) << s.capture();
    s.send_keys({"F10"});
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 0);
    EXPECT_EQ(s.tty_restored(), true);
}

// Help stays usable after the resize, since PageDown still moves from Topic 1 to Topic 2, and on
// Escape the host's getch returns KEY_RESIZE.
TEST_F(HelpApi, CursesFormHearsOfAResizeDuringHelp) {
    TmuxSession s({CURSES_HELP_HOST_PATH, help.path(), "KEY1."});
    ASSERT_TRUE(s.wait_for_text("F1 help  F2 result")) << s.capture();
    s.send_keys({"F1"});
    ASSERT_TRUE(s.wait_for_row(4, "  ║ Topic 1")) << s.capture();
    s.resize(90, 30);
    ::usleep(300'000);
    s.send_keys({"PageDown"});
    ASSERT_TRUE(s.wait_for_row(4, "  ║ Topic 2")) << s.capture();
    s.send_keys({"Escape"});
    EXPECT_TRUE(s.wait_for_row(23, "key: resize")) << s.capture();
    s.send_keys({"F2"});
    EXPECT_TRUE(s.wait_for_text("result=0 topic=[Topic 2]")) << s.capture();
}

// The host exits before drawing if opening fails, so the form appearing means opening an empty
// directory succeeded; only the call on F1 reports result 2 with a "no HELP.DAT" error.
TEST_F(HelpApi, CursesFormWithoutHelpIsToldAndKeepsItsScreen) {
    testing::TempDir empty{"ts_help_api_none"};
    TmuxSession s({CURSES_HELP_HOST_PATH, empty.path(), "KEY1."});
    ASSERT_TRUE(s.wait_for_text("F1 help  F2 result")) << s.capture();
    s.send_keys({"F1", "F2"});
    EXPECT_TRUE(s.wait_for_text("result=2 topic=[] error=[no HELP.DAT")) << s.capture();
}

// At 78 x 25 help returns -1 without drawing, so after 300 ms the coloured capture must still
// equal the form.
TEST_F(HelpApi, CursesFormOnATooSmallScreenIsToldAndKeepsItsScreen) {
    TmuxOptions small;
    small.width = 78;
    small.height = 25;
    TmuxSession s({CURSES_HELP_HOST_PATH, help.path(), "KEY1."}, small);
    ASSERT_TRUE(s.wait_for_text("F1 help  F2 result")) << s.capture();
    const std::string form = s.capture(true);
    s.send_keys({"F1"});
    ::usleep(300'000);
    EXPECT_EQ(s.capture(true), form);
    s.send_keys({"F2"});
    EXPECT_TRUE(s.wait_for_text("result=-1 topic=[] error=[the screen is 78 x 25")) << s.capture();
}

// The host keeps the alternate screen on before, during and after help, and itself prints whether
// its terminal modes came back the same.
TEST_F(HelpApi, RawHostOnTheAlternateScreenStaysThereWithItsModes) {
    TmuxSession s({RAW_HELP_HOST_PATH, help.path(), "KEY3."});
    ASSERT_TRUE(s.wait_for_text("RAW HOST")) << s.capture();
    ASSERT_EQ(alternate_on(s), "1");
    s.send_text("h");
    ASSERT_TRUE(s.wait_for_row(4, "  ║ Topic 3")) << s.capture();
    EXPECT_EQ(alternate_on(s), "1");
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_for_text("RAW HOST AGAIN result=0 modes=same topic=[Topic 3] error=[]"))
        << s.capture();
    EXPECT_EQ(alternate_on(s), "1");
    s.send_text("q");
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 0);
    EXPECT_EQ(s.tty_restored(), true);
}

// The message runs past 60 columns and wraps, so it is looked for in the flattened screen.
TEST_F(HelpApi, RawHostOnATooSmallTerminalIsToldAndKeepsItsModes) {
    TmuxOptions small;
    small.width = 60;
    small.height = 20;
    TmuxSession s({RAW_HELP_HOST_PATH, help.path(), "KEY3."}, small);
    ASSERT_TRUE(s.wait_for_text("RAW HOST")) << s.capture();
    s.send_text("h");
    ASSERT_TRUE(s.wait_for_text("RAW HOST AGAIN")) << s.capture();
    EXPECT_NE(flat(s).find("result=-1 modes=same topic=[] error=[the terminal is 60 x 20; help "
                           "needs at least 80 x 25]"),
              std::string::npos)
        << s.capture();
}

// CONTEXT=KEY2. opens Topic 2 directly; leaving must restore the terminal and switch off the
// alternate screen.
TEST_F(HelpApi, ViewShowsTheContextsTopicAndExitsWithItsCodes) {
    TmuxSession s({TIPSMITH_PATH, "view", "PATH=" + help.path(), "CONTEXT=KEY2."});
    ASSERT_TRUE(s.wait_for_row(4, "  ║ Topic 2")) << s.capture();
    EXPECT_EQ(alternate_on(s), "1");
    s.send_keys({"PageDown"});
    ASSERT_TRUE(s.wait_for_row(4, "  ║ Topic 3")) << s.capture();
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 0);
    EXPECT_EQ(s.tty_restored(), true);
    EXPECT_EQ(alternate_on(s), "0");
}

// With no CONTEXT word the menu opens first; Down then Enter picks its second entry, Topic 2.
TEST_F(HelpApi, ViewWithoutAContextOpensTheTopicMenu) {
    TmuxSession s({TIPSMITH_PATH, "view", "PATH=" + help.path() + "/", "MONO=ON"});
    ASSERT_TRUE(s.wait_for_text("HELP TOPICS")) << s.capture();
    s.send_keys({"Down", "Enter"});
    ASSERT_TRUE(s.wait_for_row(4, "  ║ Topic 2")) << s.capture();
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 0);
}

TEST_F(HelpApi, ViewRefusesWhatItCannotShow) {
    testing::TempDir empty{"ts_help_api_none"};
    const std::string damaged = help.path() + "/damaged";
    // The damaged directory holds only the first 40 bytes of a valid HELP.DAT.
    ASSERT_EQ(std::system(("mkdir " + damaged + " && head -c 40 " + help.path() + "/HELP.DAT > " +
                           damaged + "/HELP.DAT")
                              .c_str()),
              0);
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string says;
    };
    // Help that cannot be found or read exits with 1; a word the command does not accept, or a
    // CONTEXT of 35 characters, exits with 2.
    const Case cases[] = {
        {{"PATH=" + empty.path()}, 1, "no HELP.DAT"},
        {{"PATH=" + empty.path() + "/missing"}, 1, "does not exist"},
        {{"PATH=" + damaged}, 1, "HELP.DAT"},
        {{"PATH=" + help.path(), "MONO=MAYBE"}, 2, "MONO"},
        {{"PATH=" + help.path(), "COLOURS=ON"}, 2, "COLOURS"},
        {{"PATH=" + help.path(), "stray"}, 2, "stray"},
        {{"PATH=" + help.path(), "CONTEXT=" + std::string(35, 'x')}, 2, "CONTEXT"},
    };
    // Each case runs in its own session and must exit on its own, print "tipsmith view: " with the
    // named word, and leave the terminal restored on the normal screen.
    for (const Case& c : cases) {
        std::vector<std::string> argv = {TIPSMITH_PATH, "view"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        SCOPED_TRACE(argv.back());
        TmuxSession s(argv);
        ASSERT_TRUE(s.wait_exit()) << s.capture();
        EXPECT_EQ(s.exit_status(), c.status) << s.capture();
        EXPECT_NE(flat(s).find("tipsmith view: "), std::string::npos) << s.capture();
        EXPECT_NE(flat(s).find(c.says), std::string::npos) << s.capture();
        EXPECT_EQ(s.tty_restored(), true);
        EXPECT_EQ(alternate_on(s), "0");
    }
}

}  // namespace
}  // namespace tipsmith::e2e
