// A damaged HELP.DAT in the help directory at start-up: the failure is shown,
// logged to error.log in the report layout with ERROR.MEM beside it, the
// terminal is given back and the exit status is not 0.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

TEST(DamagedDatabase, StartUpLogsTheFailureAndEndsWithTheTerminalRestored) {
    if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    const testing::TempDir temp("ts_damaged");
    const fs::path dir = temp.path();
    write_file(dir / "HELP.TXT",
               "#$$Orders                             ORD\r\nThe order screen.\r\n");
    const std::string compile =
        std::string("cd '") + dir.string() + "' && '" + TIPSMITH_PATH + "' compile 2>/dev/null";
    ASSERT_EQ(std::system(compile.c_str()), 0);

    // Claim far more records than the file holds.
    std::string dat = read_file(dir / "HELP.DAT");
    ASSERT_GT(dat.size(), 8u);
    dat[4] = '\x9f', dat[5] = '\x86', dat[6] = '\x01', dat[7] = 0;  // 99999
    write_file(dir / "HELP.DAT", dat);

    TmuxOptions options;
    options.cwd = dir.string();
    {
        TmuxSession s({TIPSMITH_PATH, "FRAG=OFF"}, options);
        ASSERT_TRUE(s.wait_exit()) << s.capture();
        EXPECT_EQ(s.exit_status(), 1);
        EXPECT_EQ(s.tty_restored(), true);
        EXPECT_EQ(s.display("#{alternate_on} #{cursor_flag}"), "0 1\n");
        // The row-0 message is repeated on the restored terminal.
        EXPECT_NE(s.capture().find("HELP.DAT: record count 99999"), std::string::npos)
            << s.capture();
        EXPECT_NE(s.capture().find("`tipsmith compile` rebuilds HELP.DAT from HELP.TXT"),
                  std::string::npos)
            << s.capture();
    }

    const std::string log = read_file(dir / "error.log");
    EXPECT_EQ(log.rfind("Tipsmith Database Error  ", 0), 0u) << log;
    EXPECT_NE(log.find("\r\nProcedure : DISKATTRIB   Line : 0\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\nInfo : HELP.DAT: record count 99999"), std::string::npos) << log;
    EXPECT_NE(log.find("Diskspace Available = "), std::string::npos) << log;
    EXPECT_NE(log.find(" FILES IN USE "), std::string::npos) << log;
    const std::string mem = read_file(dir / "ERROR.MEM");
    ASSERT_FALSE(mem.empty());
    EXPECT_EQ(mem.back(), '\x1a');
    EXPECT_NE(mem.find("HPATH"), std::string::npos);
}

}  // namespace
}  // namespace tipsmith::e2e
