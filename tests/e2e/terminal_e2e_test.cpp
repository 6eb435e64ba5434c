// The terminal backend in a real terminal: keys sent by tmux reach the
// program as the console's key codes, glyphs and colours reach the screen,
// and the terminal is given back on every way out.
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/files.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

struct KeyCase {
    const char* tmux_key;
    int code;
};

// Every key the program is known to need, as tmux sends it.
const std::vector<KeyCase> kKeys = {
    {"F1", 28},    {"F2", -1},         {"F10", -9},      {"F11", -40},   {"F12", -41},
    {"S-F1", -10}, {"C-F2", -21},      {"C-F10", -29},   {"M-F1", -30},  {"M-F10", -39},
    {"M-0", 385},  {"M-1", 376},       {"M-h", 291},     {"M-e", 274},   {"M-f", 289},
    {"M-v", 303},  {"C-PageDown", 30}, {"C-PageUp", 31}, {"PageUp", 18}, {"PageDown", 3},
    {"Up", 5},     {"Down", 24},       {"Left", 19},     {"Right", 4},   {"Home", 1},
    {"End", 6},    {"C-Home", 29},     {"C-End", 23},    {"C-Left", 26}, {"C-Right", 2},
    {"IC", 22},    {"DC", 7},          {"BSpace", 8},    {"Tab", 9},     {"BTab", 271},
    {"Enter", 13}, {"Escape", 27},     {"Q", 81},        {"C-c", 3},     {"C-y", 25},
    {"C-w", 23},
};

std::vector<std::string> echo_command() {
    return {KEY_ECHO_PATH};
}

class KeysUnderTerm : public ::testing::TestWithParam<const char*> {};

TEST_P(KeysUnderTerm, ReachTheProgramAsConsoleKeyCodes) {
    TmuxOptions options;
    options.term = GetParam();
    TmuxSession s(echo_command(), options);
    ASSERT_TRUE(s.wait_for_row(2, "keys=0 ")) << s.capture();
    int n = 0;
    for (const KeyCase& k : kKeys) {
        s.send_keys({k.tmux_key});
        std::string expected = "keys=" + std::to_string(++n) + " last=" + std::to_string(k.code);
        // The count moves on for every key, so a key that arrives as
        // something else (or as two keys) shows at once.
        ASSERT_TRUE(s.wait_for_row(2, "keys=" + std::to_string(n) + " "))
            << k.tmux_key << " under " << GetParam() << "\n"
            << s.capture();
        EXPECT_EQ(s.capture_row(2), expected) << k.tmux_key << " under " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeysUnderTerm,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color",
                                           "linux"));

TEST(TerminalE2E, GlyphsAndColoursReachTheScreen) {
    TmuxSession s(echo_command());
    ASSERT_TRUE(s.wait_for_row(5, "blink")) << s.capture();
    EXPECT_EQ(s.capture_row(5), "░▒▓█☺♥ ╔═╗  blink");
    std::string sgr = s.capture_row(5, true);
    // 0x1E: yellow (bright, ANSI 93) on blue (44); 0xCF: blinking bright white on red.
    EXPECT_NE(sgr.find("\033[93m\033[44m░▒▓█☺♥"), std::string::npos) << sgr;
    EXPECT_NE(sgr.find("\033[5m\033[97m\033[41mblink"), std::string::npos) << sgr;
    EXPECT_NE(s.capture_row(0).find("colours=16"), std::string::npos);
}

TEST(TerminalE2E, EightColourTerminalsShowBrightAsBold) {
    TmuxOptions options;
    options.term = "xterm";
    TmuxSession s(echo_command(), options);
    ASSERT_TRUE(s.wait_for_row(5, "blink")) << s.capture();
    EXPECT_NE(s.capture_row(0).find("colours=8"), std::string::npos);
    std::string sgr = s.capture_row(5, true);
    EXPECT_NE(sgr.find("\033[1m\033[33m\033[44m░"), std::string::npos) << sgr;
}

struct Ending {
    const char* name;
    int key_or_signal;  // a key to type, or a signal (negative) to send
    int status;         // the exit status, or the signal that ended it
    bool by_signal;
};

void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

class TerminalRestored : public ::testing::TestWithParam<Ending> {};

TEST_P(TerminalRestored, OnEveryWayOut) {
    const Ending& e = GetParam();
    TmuxSession s(echo_command());
    ASSERT_TRUE(s.wait_for_row(2, "keys=0 ")) << s.capture();
    ASSERT_EQ(s.display("#{alternate_on} #{cursor_flag}"), "1 0\n");
    if (e.key_or_signal > 0) {
        s.send_text(std::string(1, static_cast<char>(e.key_or_signal)));
    } else {
        int pid = s.program_pid();
        ASSERT_GT(pid, 0);
        ::kill(pid, -e.key_or_signal);
    }
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    if (e.by_signal)
        EXPECT_EQ(s.exit_signal(), e.status);
    else
        EXPECT_EQ(s.exit_status(), e.status);
    EXPECT_EQ(s.tty_restored(), true);
    // Back on the normal screen with the cursor shown.
    EXPECT_EQ(s.display("#{alternate_on} #{cursor_flag}"), "0 1\n");
}

INSTANTIATE_TEST_SUITE_P(Endings, TerminalRestored,
                         ::testing::Values(Ending{"Quit", 'q', 0, false},
                                           Ending{"Exit", 'x', 3, false},
                                           Ending{"UncaughtException", 't', SIGABRT, true},
                                           Ending{"Sigterm", -SIGTERM, SIGTERM, true},
                                           Ending{"Sighup", -SIGHUP, SIGHUP, true},
                                           Ending{"Sigint", -SIGINT, SIGINT, true},
                                           Ending{"Sigsegv", -SIGSEGV, SIGSEGV, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalE2E, TooSmallShowsAMessageAndDropsKeysUntilResized) {
    TmuxOptions options;
    options.width = 60;
    options.height = 20;
    TmuxSession s(echo_command(), options);
    ASSERT_TRUE(s.wait_for_text("This terminal is 60 x 20")) << s.capture();
    EXPECT_TRUE(s.wait_for_text("at least 80 x 25"));
    s.send_keys({"F1"});
    // One column short is still too small. The program reads the F1 before
    // or right after this resize, at a size too small either way.
    s.resize(79, 25);
    ASSERT_TRUE(s.wait_for_text("This terminal is 79 x 25")) << s.capture();
    s.resize(80, 25);
    ASSERT_TRUE(s.wait_for_row(0, "key_echo pid=")) << s.capture();
    EXPECT_EQ(s.capture_row(2), "keys=0 last=-");  // the F1 typed blind was dropped
    s.send_keys({"F2"});
    EXPECT_TRUE(s.wait_for_row(2, "keys=1 last=-1")) << s.capture();
}

TEST(TerminalE2E, UnknownTermIsAOneLineErrorAndStatusOne) {
    TmuxOptions options;
    options.term = "no-such-terminal";
    TmuxSession s(echo_command(), options);
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_EQ(s.rows().at(0), "key_echo: unknown terminal type \"no-such-terminal\" (TERM)");
    EXPECT_EQ(s.tty_restored(), true);
}

TEST(TerminalE2E, NoTerminalIsAOneLineErrorAndStatusOne) {
    std::string err = ::testing::TempDir() + "key_echo_no_tty.err";
    std::string cmd = std::string(KEY_ECHO_PATH) + " </dev/null >/dev/null 2>" + err;
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    EXPECT_EQ(testing::read_file(err), "key_echo: standard input is not a terminal\n");
}

// A table of steps is played in order, text typed ahead of the keys, and
// stops at the first wait that runs out: the failure names that step and
// shows the screen, and no later step is sent.
TEST(TerminalE2E, PlayedStepsStopAtTheFirstWaitThatRunsOut) {
    TmuxSession s(echo_command());
    ASSERT_TRUE(play(s, {{{}, "keys=0 ", 2},
                         Step::typing("ab", {"Enter"}, "keys=3 last=13", 2),
                         {{}, "97 98 13", 3},
                         {{"Down"}, "keys=3 ", 2, Until::kGone}}));
    EXPECT_EQ(s.capture_row(2), "keys=4 last=24");

    const ::testing::AssertionResult r =
        play(s, {{{"Up"}, "keys=5 last=5", 2}, {{"Left"}, "last=4", 2}, {{"q"}}});
    ASSERT_FALSE(r);
    const std::string why = r.message();
    EXPECT_NE(why.find("step 2 of 3, keys {Left}: \"last=4\" not on row 2"), std::string::npos)
        << why;
    EXPECT_NE(why.find("keys=6 last=19"), std::string::npos) << why;  // the screen
    EXPECT_EQ(s.capture_row(2), "keys=6 last=19");
    EXPECT_FALSE(s.wait_exit(200)) << "the step after the failed one was sent";
}

}  // namespace
}  // namespace tipsmith::e2e
