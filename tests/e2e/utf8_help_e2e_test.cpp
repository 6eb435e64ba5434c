// A help text written in UTF-8, as today's editors write it, compiled by the
// utility and shown by a host's viewer in a real terminal: "Größe" and a box
// drawn with ╔═╗ reach the screen as they were typed.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

TEST(UTF8Help, ShowsInTheViewerAsTyped) {
    if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    testing::TempDir dir("ts_utf8_help");
    {
        std::ofstream txt(dir.path() + "/HELP.TXT", std::ios::binary);
        txt << "\xEF\xBB\xBF"  // as some editors start a UTF-8 file
            << "#$$Größe der Kiste                    CUST_ID\n"
            << "  ╔═════════════╗\n"
            << "  ║ Größe: 3 m³ ║  ► café, déjà vu, ½ ± ÷\n"
            << "  ╚═════════════╝\n";
    }
    const std::string out = dir.path() + "/compile.err";
    const std::string cmd =
        std::string(TIPSMITH_PATH) + " compile PATH=" + dir.path() + "/ 2>" + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_NE(testing::read_file(out).find("read as UTF-8"), std::string::npos)
        << testing::read_file(out);

    TmuxSession s({HOST_DEMO_PATH, "PATH=" + dir.path() + "/"});
    ASSERT_TRUE(s.wait_for_text("Context key HLP_VAR = CUST_ID")) << s.capture();
    s.send_keys({"F1"});
    ASSERT_TRUE(s.wait_for_row(4, "  ║ Größe der Kiste")) << s.capture();
    const std::string screen = s.capture();
    EXPECT_NE(screen.find("╔═════════════╗"), std::string::npos) << screen;
    // "³" has no code page 437 form: it was read as "?".
    EXPECT_NE(screen.find("║ Größe: 3 m? ║  ► café, déjà vu, ½ ± ÷"), std::string::npos) << screen;
    s.send_keys({"Escape", "Escape"});
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
}

}  // namespace
}  // namespace tipsmith::e2e
