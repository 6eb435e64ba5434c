// The mouse in a real terminal: the bytes a terminal sends for the wheel and
// the left button reach help through `tipsmith view`, the host demo and an
// ncurses host; reporting is switched on only while help is shown (tmux's
// own view of the pane's modes), never with MOUSE=OFF, and an ncurses host
// that uses the mouse itself keeps it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compiled_help_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

// SGR (1006) reports; x and y count cells from 1.
std::string sgr(int b, int x, int y, char final = 'M') {
    return "\033[<" + std::to_string(b) + ";" + std::to_string(x) + ";" + std::to_string(y) + final;
}
std::string sgr_click(int x, int y) {
    return sgr(0, x, y) + sgr(0, x, y, 'm');
}
// The older X10 form: three bytes offset by 32.
std::string x10(int b, int x, int y) {
    return std::string("\033[M") + char(32 + b) + char(32 + x) + char(32 + y);
}
constexpr int kWheelDown = 65;

// tmux's view of the pane: any mouse reporting, and the SGR form.
std::string mouse_flags(const TmuxSession& s) {
    std::string flags = s.display("#{mouse_any_flag} #{mouse_sgr_flag}");
    if (!flags.empty() && flags.back() == '\n') flags.pop_back();
    return flags;
}

class Mouse : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    }
    // Topic k has k + 2 lines "Line n of topic k"; topic 20 scrolls.
    CompiledHelpDir help{TIPSMITH_PATH, 20};
};

TEST_F(Mouse, ViewScrollsWithTheWheelPagesOnTheBarAndOpensAMenuEntryOnAClick) {
    TmuxSession s({TIPSMITH_PATH, "view", "PATH=" + help.path(), "CONTEXT=KEY20."});
    ASSERT_TRUE(s.wait_for_row(4, "  ║ Topic 20")) << s.capture();
    EXPECT_EQ(mouse_flags(s), "1 1");
    s.send_bytes(sgr(kWheelDown, 40, 10));
    ASSERT_TRUE(s.wait_for_row(6, "  ║   Line 4 of topic 20")) << s.capture();
    s.send_bytes(x10(kWheelDown, 40, 10));
    ASSERT_TRUE(s.wait_for_row(6, "  ║   Line 7 of topic 20")) << s.capture();
    // A burst stops at the last line, quietly; a report cut short by a key
    // is dropped and the key still acts.
    std::string burst;
    for (int i = 0; i < 1000; ++i) burst += sgr(kWheelDown, 40, 10);
    s.send_bytes(burst);
    ASSERT_TRUE(s.wait_for_row(17, "  ║   Line 22 of topic 20")) << s.capture();
    s.send_bytes("\033[<0;12");
    s.send_keys({"Up"});
    ASSERT_TRUE(s.wait_for_row(6, "  ║   Line 10 of topic 20")) << s.capture();
    // The scroll bar (column 78 counted from 1): above the thumb pages up.
    s.send_bytes(sgr_click(78, 7));
    ASSERT_TRUE(s.wait_for_row(6, "  ║   Line 1 of topic 20")) << s.capture();
    // Reports outside the screen change nothing.
    s.send_bytes(sgr(kWheelDown, 120, 10) + sgr(kWheelDown, 40, 40));
    s.send_keys({"M-F1"});
    ASSERT_TRUE(s.wait_for_text("HELP TOPICS")) << s.capture();
    // The menu shows topics 8 to 20 on rows 6 to 18 (from 1), topic 20 highlighted.
    s.send_bytes(sgr_click(30, 10));
    ASSERT_TRUE(s.wait_for_row(4, "  ║ Topic 12")) << s.capture();
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
    EXPECT_EQ(mouse_flags(s), "0 0");
}

TEST_F(Mouse, HostDemoReportsTheMouseOnlyWhileHelpIsShownAndNeverWithMouseOff) {
    for (const std::string mouse : {"", "MOUSE=OFF"}) {
        SCOPED_TRACE(mouse.empty() ? "mouse on" : mouse);
        std::vector<std::string> argv = {HOST_DEMO_PATH, "PATH=" + help.path() + "/"};
        if (!mouse.empty()) argv.push_back(mouse);
        TmuxSession s(argv);
        ASSERT_TRUE(s.wait_for_text("Context key HLP_VAR")) << s.capture();
        EXPECT_EQ(mouse_flags(s), "0 0");
        // No topic holds the demo's context keys: F1 opens the menu.
        s.send_keys({"F1"});
        ASSERT_TRUE(s.wait_for_text("HELP TOPICS")) << s.capture();
        s.send_keys({"C-PageDown", "Enter"});
        ASSERT_TRUE(s.wait_for_row(4, "  ║ Topic 20")) << s.capture();
        EXPECT_EQ(mouse_flags(s), mouse.empty() ? "1 1" : "0 0");
        // With MOUSE=OFF the bytes of a wheel notch are not taken for keys.
        s.send_bytes(sgr(kWheelDown, 40, 10));
        s.send_keys({"Down"});
        ASSERT_TRUE(s.wait_for_row(
            6, mouse.empty() ? "  ║   Line 5 of topic 20" : "  ║   Line 2 of topic 20"))
            << s.capture();
        s.send_keys({"Escape"});
        ASSERT_TRUE(s.wait_gone(4, "Topic 20")) << s.capture();
        EXPECT_EQ(mouse_flags(s), "0 0");
        s.send_keys({"Escape"});
        ASSERT_TRUE(s.wait_exit()) << s.capture();
        EXPECT_EQ(s.exit_status(), 0);
    }
}

// Over an ncurses host, reporting goes through curses' own mouse mask: on
// while help is shown, then the host's mask again.
TEST_F(Mouse, CursesHostGetsItsOwnMouseStateBack) {
    for (const bool host_mouse : {false, true}) {
        SCOPED_TRACE(host_mouse ? "host uses the mouse" : "host without the mouse");
        std::vector<std::string> argv = {CURSES_HELP_HOST_PATH, help.path(), "NO.SUCH.KEY"};
        if (host_mouse) argv.push_back("mouse");
        TmuxSession s(argv);
        ASSERT_TRUE(s.wait_for_text("F1 help")) << s.capture();
        EXPECT_EQ(mouse_flags(s).substr(0, 1), host_mouse ? "1" : "0");
        s.send_keys({"F1"});
        ASSERT_TRUE(s.wait_for_text("HELP TOPICS")) << s.capture();
        EXPECT_EQ(mouse_flags(s).substr(0, 1), "1");
        s.send_bytes(sgr(kWheelDown, 40, 10) + sgr(kWheelDown, 40, 10));
        s.send_keys({"Enter"});
        ASSERT_TRUE(s.wait_for_row(4, "  ║ Topic 3")) << s.capture();
        s.send_keys({"Escape"});
        ASSERT_TRUE(s.wait_gone(4, "Topic 3")) << s.capture();
        EXPECT_EQ(mouse_flags(s).substr(0, 1), host_mouse ? "1" : "0");
        if (host_mouse) {
            s.send_bytes(sgr_click(12, 6));
            EXPECT_TRUE(s.wait_for_row(23, "mouse at 5,11")) << s.capture();
        }
        s.send_keys({"F10"});
        ASSERT_TRUE(s.wait_exit()) << s.capture();
    }
}

}  // namespace
}  // namespace tipsmith::e2e
