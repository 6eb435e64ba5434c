// Main-menu option 1 in a real terminal: the utility's own help, compiled
// at build time, opens on its "h1v" topic; Alt-F1 shows the topic menu of a
// help with more than 13 topics; Esc gives the main menu back as it was.
// F1 opens the own help where the user is: on the highlighted menu entry,
// in the display defaults editor, in the print cover read.
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "support/command.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

TEST(OwnHelp, OptionOneOpensTheOwnHelpAndGivesTheMenuBack) {
    if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    // A working directory without help files: the own help comes from
    // beside the executable.
    const testing::TempDir dir("ts_own_help");
    TmuxOptions options;
    options.cwd = dir.path();
    {
        TmuxSession s({TIPSMITH_PATH, "FRAG=OFF", "EXPLODE=OFF"}, options);
        ASSERT_TRUE(s.wait_for_row(23, "Tipsmith uses ITSELF to describe its features"))
            << s.capture();
        const std::string menu = s.capture();
        s.send_keys({"Enter"});
        ASSERT_TRUE(s.wait_for_row(4, "  ║ About Tipsmith")) << s.capture();
        EXPECT_NE(s.capture_row(4).find("Help Topic   1 of "), std::string::npos);
        s.send_keys({"M-F1"});
        ASSERT_TRUE(s.wait_for_row(3, "HELP TOPICS")) << s.capture();
        EXPECT_NE(s.capture_row(22).find("╚════════════════════════════════════╝"),
                  std::string::npos)
            << s.capture();
        s.send_keys({"Escape"});
        for (int i = 0; i < 100 && s.capture() != menu; ++i) ::usleep(50'000);
        EXPECT_EQ(s.capture(), menu);
        s.send_keys({"q"});
        ASSERT_TRUE(s.wait_exit()) << s.capture();
        EXPECT_EQ(s.exit_status(), 0);
    }
}

// The help window's title row names the topic the own help opened on; Esc
// gives back the screen it opened over.
void f1_opens(TmuxSession& s, const std::string& topic) {
    const std::string under = s.capture();
    s.send_keys({"F1"});
    ASSERT_TRUE(s.wait_for_row(4, "  ║ " + topic)) << s.capture();
    s.send_keys({"Escape"});
    for (int i = 0; i < 100 && s.capture() != under; ++i) ::usleep(50'000);
    EXPECT_EQ(s.capture(), under);
}

TEST(OwnHelp, F1OpensTheOwnHelpOnTheScreenTheUserIsIn) {
    if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    // A help database of the user's own, so that the print cover is asked
    // and the user's topics are there to be mistaken for the utility's.
    const testing::TempDir dir("ts_own_help_f1");
    testing::write_file(dir / "HELP.TXT", "#$$Orders                             ORD\r\nbody\r\n");
    testing::output_of("cd '" + dir.path() + "' && '" + TIPSMITH_PATH + "' compile");
    TmuxOptions options;
    options.cwd = dir.path();
    TmuxSession s({TIPSMITH_PATH, "FRAG=OFF", "EXPLODE=OFF"}, options);
    ASSERT_TRUE(s.wait_for_row(23, "Tipsmith uses ITSELF to describe its features")) << s.capture();

    s.send_keys({"Down", "Down"});
    ASSERT_TRUE(s.wait_for_row(23, "Use ONLY if HELP.TXT has been altered")) << s.capture();
    f1_opens(s, "Menu: Make Help File");

    s.send_keys({"Up", "Enter"});
    ASSERT_TRUE(s.wait_for_row(23, "BE SURE TO HAVE BACKED UP")) << s.capture();
    s.send_keys({"y"});
    ASSERT_TRUE(s.wait_for_text("<Esc> to abort")) << s.capture();
    f1_opens(s, "Menu: Set Defaults");
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_for_row(23, "Use anytime to change border")) << s.capture();

    s.send_keys({"Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(s.wait_for_row(23, "Print Application Manual (Y/-)?")) << s.capture();
    s.send_keys({"y"});
    ASSERT_TRUE(s.wait_for_text("Your Telephone, Fax & Data Numbers:")) << s.capture();
    f1_opens(s, "Menu: Print User Doc");
}

}  // namespace
}  // namespace tipsmith::e2e
