// The curses form (examples/curses-form), built against the installed
// package, in a real terminal: F1 shows the field's topic over the form
// toned down, Esc gives the form back cell for cell, and the form goes on
// working (typing, a second F1, the topic menu, quitting) without spinning.
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installed_package.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

class CursesForm : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    }
    static std::unique_ptr<TmuxSession> start(
        const std::string& help_dir, const std::string& program = installed::form_program()) {
        auto s = std::make_unique<TmuxSession>(std::vector<std::string>{program, help_dir});
        EXPECT_TRUE(s->wait_for_row(24, "Context key: CUST_ID")) << s->capture();
        return s;
    }
    // Help has closed once the form's own status row reports it.
    static void wait_status(const TmuxSession& s, const std::string& text) {
        ASSERT_TRUE(s.wait_for_row(22, text)) << s.capture();
    }
    // The form as it was, but for the status row, which tells what help did.
    static void expect_form_back(const TmuxSession& s,
                                 const std::vector<std::vector<ShownCell>>& before) {
        const auto now = screen_cells(s);
        for (int r = 0; r < 25; ++r) {
            if (r == 22) continue;
            EXPECT_TRUE(now[r] == before[r]) << "row " << r << "\n" << s.capture(true);
        }
    }
    static std::string cursor(const TmuxSession& s) { return s.display("#{cursor_x},#{cursor_y}"); }
    // Less than a fifth of the CPU over two seconds: a process waiting for a
    // key, not one polling for it.
    static void expect_idle(const TmuxSession& s, const char* where) {
        const int pid = s.program_pid();
        ASSERT_GT(pid, 0) << where;
        const long before = installed::cpu_ticks(pid);
        ::sleep(2);
        const long used = installed::cpu_ticks(pid) - before;
        ASSERT_GE(before, 0) << where;
        EXPECT_LT(used, 2 * ::sysconf(_SC_CLK_TCK) / 5) << where << ": " << used << " ticks";
    }
};

TEST_F(CursesForm, F1ShowsTheFieldsTopicOverTheTonedDownFormAndEscGivesItBack) {
    auto s = start(installed::form_help_dir());
    EXPECT_NE(s->capture_row(0).find("6 help topics"), std::string::npos) << s->capture();
    s->send_text("4711");
    ASSERT_TRUE(s->wait_for_row(4, "4711")) << s->capture();
    const auto before_cells = screen_cells(*s);
    const std::string before_cursor = cursor(*s);

    s->send_keys({"F1"});
    ASSERT_TRUE(s->wait_for_text("The customer's number, up to six digits")) << s->capture();
    EXPECT_NE(s->capture_row(4).find("║ Customer number"), std::string::npos) << s->capture();
    // Outside the help window the form stays readable, in other colours:
    // the coloured title row and the context row keep their characters.
    const auto during = screen_cells(*s);
    for (int row : {0, 24}) {
        ASSERT_EQ(during[row].size(), before_cells[row].size()) << row;
        for (std::size_t c = 0; c < during[row].size(); ++c) {
            EXPECT_EQ(during[row][c].ch, before_cells[row][c].ch) << row << "," << c;
            if (during[row][c].ch == " ") continue;
            EXPECT_NE(during[row][c].colour, before_cells[row][c].colour) << row << "," << c << "\n"
                                                                          << s->capture(true);
        }
    }

    s->send_keys({"Escape"});
    wait_status(*s, "Help shown: Customer number");
    expect_form_back(*s, before_cells);
    EXPECT_EQ(cursor(*s), before_cursor);

    s->send_text("2");
    ASSERT_TRUE(s->wait_for_row(4, "47112")) << s->capture();
    s->send_keys({"F10"});
    ASSERT_TRUE(s->wait_exit()) << s->capture();
    EXPECT_EQ(s->exit_status(), 0);
    EXPECT_EQ(s->tty_restored(), true);
}

TEST_F(CursesForm, StaysIdleAndWorkingAcrossHelpAndTheTopicMenu) {
    auto s = start(installed::form_help_dir());
    expect_idle(*s, "in the form");
    s->send_keys({"F1"});
    ASSERT_TRUE(s->wait_for_text("The customer's number")) << s->capture();
    expect_idle(*s, "in help");
    s->send_keys({"Escape"});
    wait_status(*s, "Help shown: Customer number");
    expect_idle(*s, "in the form after help");

    // A second F1, on another field, shows that field's topic. F2: no topic
    // holds its context, so help opens on the topic menu; Enter there shows
    // the topic under the bar, which help reports. Typing reaches the form.
    ASSERT_TRUE(play(*s, {{{"Tab", "Tab", "Tab"}, "Context key: PROD_CODE", 24},
                          {{"F1"}, "The code of the product"},
                          {{"Escape"}, "Help shown: Product code", 22},
                          {{"F2"}, "HELP TOPICS"},
                          {{"Enter"}, "This form takes down one order"},
                          {{"Escape"}, "Topic menu shown; last topic: Using the order form", 22},
                          Step::typing("HW12", {}, "HW12", 12)}));
    s->send_keys({"Escape"});
    ASSERT_TRUE(s->wait_exit()) << s->capture();
    EXPECT_EQ(s->exit_status(), 0);
    EXPECT_EQ(s->tty_restored(), true);
}

// Without help to show, F1 draws nothing, says why, and the form goes on.
TEST_F(CursesForm, WithoutHelpF1SaysWhyAndTheFormGoesOn) {
    testing::TempDir empty("ts_form_no_help");
    struct Case {
        std::string dir;
        std::string status;
    };
    for (const Case& c :
         {Case{empty.path(), "No help: "}, Case{empty.path() + "/missing", "Help failed: "}}) {
        SCOPED_TRACE(c.dir);
        auto s = start(c.dir);
        EXPECT_NE(s->capture_row(0).find("  0 help topics"), std::string::npos) << s->capture();
        const auto before_cells = screen_cells(*s);
        s->send_keys({"F1"});
        wait_status(*s, c.status);
        expect_form_back(*s, before_cells);
        EXPECT_GT(s->capture_row(22).size(), c.status.size() + 1) << "a reason in words";
        s->send_text("9");
        ASSERT_TRUE(s->wait_for_row(4, "9")) << s->capture();
        s->send_keys({"F10"});
        ASSERT_TRUE(s->wait_exit()) << s->capture();
        EXPECT_EQ(s->exit_status(), 0);
    }
}

// The form as its CMake project builds it with find_package(tipsmith),
// with the HELP.DAT that project compiles.
TEST_F(CursesForm, BuiltWithFindPackageItShowsItsHelp) {
    auto s = start(installed::form_cmake_help_dir(), installed::form_cmake_program());
    for (int i = 0; i < 4; ++i) s->send_keys({"Tab"});
    ASSERT_TRUE(s->wait_for_row(24, "Context key: QUANTITY")) << s->capture();
    s->send_keys({"F1"});
    ASSERT_TRUE(s->wait_for_text("How many units of the product")) << s->capture();
    s->send_keys({"Escape"});
    wait_status(*s, "Help shown: Quantity");
    s->send_keys({"F10"});
    ASSERT_TRUE(s->wait_exit()) << s->capture();
    EXPECT_EQ(s->exit_status(), 0);
}

}  // namespace
}  // namespace tipsmith::e2e
