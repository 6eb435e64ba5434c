// Main-menu option 1 in a real terminal: the utility's own help, compiled
// at build time, opens on its "h1v" topic; Alt-F1 shows the topic menu of a
// help with more than 13 topics; Esc gives the main menu back as it was.
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tipsmith::e2e
