// Options 3 and 5 of the real program in a real terminal: the keys, the
// status line and the files they leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/screen_strings.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

using testing::padded;

// The record count in the header of a dBASE III file.
std::uint32_t record_count(const std::string& bytes) {
    std::uint32_t n = 0;
    for (int i = 7; i >= 4 && static_cast<std::size_t>(i) < bytes.size(); --i)
        n = n << 8 | static_cast<unsigned char>(bytes[i]);
    return n;
}

// The text is plain ASCII; a colour painted into HELP.DAT since (attribute
// 0x8E, as the colour editor writes it) comes back as its glyph in UTF-8
// where the user works in UTF-8, as the raw byte in code page 437 under the
// C locale.
TEST(MenuOptions, MakeHelpFileThenRewriteText) {
    if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    struct Case {
        const char* lang;
        std::string done;  // the status line once rewritten
        std::string hue;   // of the painted line
    };
    for (const Case& c :
         {Case{"C.UTF-8", "HELP.TXT rewritten in UTF-8.  Press <Spacebar> to continue.",
               "\xC3\x84!~g"},
          Case{"C", "HELP.TXT rewritten.  Press <Spacebar> to continue.", "\x8E!~g"}}) {
        SCOPED_TRACE(c.lang);
        const testing::TempDir dir("ts_menu_options");
        const std::string text = "#$$First topic                       k1\r\nbody\r\n";
        testing::write_file(dir / "HELP.TXT", text);
        TmuxOptions options;
        options.cwd = dir.path();
        options.env = {std::string("LANG=") + c.lang, "LC_ALL=", "LC_CTYPE="};
        TmuxSession s({TIPSMITH_PATH, "FRAG=OFF"}, options);
        ASSERT_TRUE(play(
            s, {{{}, "Quit"},
                {{"Down", "Down", "Enter"}, "Create HELP.DAT (Y/-)?", 23},
                Step::typing("y", {}, "HELP.DAT created.  Press <Spacebar> to continue.", 23)}));
        std::string dat = testing::read_file(dir / "HELP.DAT");
        ASSERT_GT(dat.size(), 96u);
        EXPECT_EQ(dat[96], '\0');
        EXPECT_EQ(record_count(dat), 4u);
        const std::size_t body_cell = 98 + 3 * 151 + 1;
        ASSERT_EQ(dat.substr(body_cell, 2), "b~");
        dat[body_cell + 1] = '\x8E';
        testing::write_file(dir / "HELP.DAT", dat);

        // Keys typed ahead are dropped after the option: wait for the menu.
        ASSERT_TRUE(
            play(s, {{{"Space"}, "Use ONLY if HELP.TXT has been altered", 23},
                     {{"Down", "Down", "Enter"}, "Rewrite HELP.TXT from HELP.DAT (Y/-)?", 23},
                     Step::typing("y", {}, c.done, 23)}));
        EXPECT_EQ(testing::read_file(dir / "help.bak"), text);
        EXPECT_EQ(testing::read_file(dir / "HELP.TXT"),
                  padded("#$$First topic                       k1", 150) + "\r\n" +
                      padded("body", 78) + padded(c.hue, 72 + c.hue.size() - 4) + "\r\n");
        ASSERT_TRUE(play(s, {{{"Space"}, "Use after EVERY use of 'Edit Colors'", 23}}));
        s.send_text("q");
        ASSERT_TRUE(s.wait_exit());
        EXPECT_EQ(s.exit_status(), 0);
    }
}

// Colours painted into HELP.DAT and not written back: option 3 says what
// it would lose above its question; "n" changes nothing; "y" compiles and
// says where the painted database was kept.
TEST(MenuOptions, MakeHelpFileWarnsOfColoursNotWrittenBack) {
    if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    const testing::TempDir dir("ts_menu_options");
    testing::write_file(dir / "HELP.TXT", "#$$First topic\r\nbody\r\n");
    TmuxOptions options;
    options.cwd = dir.path();
    TmuxSession s({TIPSMITH_PATH, "FRAG=OFF"}, options);
    ASSERT_TRUE(
        play(s, {{{}, "Quit"},
                 {{"Down", "Down", "Enter"}, "Create HELP.DAT (Y/-)?", 23},
                 Step::typing("y", {}, "HELP.DAT created.  Press <Spacebar> to continue.", 23),
                 {{"Space"}, "Use ONLY if HELP.TXT has been altered", 23}}));
    // The first body cell painted, as the colour editor stores it.
    std::string dat = testing::read_file(dir / "HELP.DAT");
    ASSERT_EQ(record_count(dat), 4u);
    const std::size_t body_attr = 98 + 3 * 151 + 2;
    dat[body_attr] = 31;
    testing::write_file(dir / "HELP.DAT", dat);
    const std::string warning = "HELP.DAT has colours or edits not yet written to HELP.TXT";

    ASSERT_TRUE(play(s, {{{"Enter"}, "Create HELP.DAT (Y/-)?", 23}}));
    ASSERT_TRUE(s.wait_for_row(22, warning)) << s.capture();
    ASSERT_TRUE(play(s, {Step::typing("n", {}, "Use ONLY if HELP.TXT has been altered", 23)}));
    EXPECT_EQ(s.capture().find(warning), std::string::npos) << s.capture();
    EXPECT_EQ(testing::read_file(dir / "HELP.DAT"), dat);

    ASSERT_TRUE(play(s, {{{"Enter"}, "Create HELP.DAT (Y/-)?", 23},
                         Step::typing("y", {}, "HELP.DAT created.", 23)}));
    ASSERT_TRUE(s.wait_for_row(22, "Kept the previous HELP.DAT as HELP.DAT.~1~")) << s.capture();
    EXPECT_EQ(testing::read_file(dir / "HELP.DAT.~1~"), dat);
    EXPECT_NE(testing::read_file(dir / "HELP.DAT")[body_attr], 31);
    ASSERT_TRUE(play(s, {{{"Space"}, "Use ONLY if HELP.TXT has been altered", 23}}));
    s.send_text("q");
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 0);
}

// A write that fails (a file-size limit set before the program starts, as
// a full disk fails it) in options 3 and 5: the reason on row 0 with the
// file, the report in error.log, every file as it was, and the menu goes on.
TEST(MenuOptions, AFailedWriteIsShownAndTheMenuGoesOn) {
    if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    const testing::TempDir dir("ts_menu_options");
    std::string text = "#$$Big\r\n";
    for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r\n";
    testing::write_file(dir / "HELP.TXT", text);
    const std::string compile =
        "cd '" + dir.path() + "' && '" TIPSMITH_PATH "' compile 2>/dev/null";
    ASSERT_EQ(std::system(compile.c_str()), 0);
    const std::string dat = testing::read_file(dir / "HELP.DAT");
    TmuxOptions options;
    options.cwd = dir.path();
    // 16 blocks (8 or 16 KB by shell): less than either file needs.
    TmuxSession s({"sh", "-c", "ulimit -f 16 && exec \"$0\" \"$@\"", TIPSMITH_PATH, "FRAG=OFF"},
                  options);
    ASSERT_TRUE(play(s, {{{}, "Quit"},
                         {{"Down", "Down", "Enter"}, "Create HELP.DAT (Y/-)?", 23},
                         Step::typing("y", {}, "write error on HELP.DAT (File too large)", 0),
                         {{"Space"}, "write error on HELP.DAT", 0, Until::kGone},
                         {{}, "Use ONLY if HELP.TXT has been altered", 23},
                         {{"Down", "Down", "Enter"}, "Rewrite HELP.TXT from HELP.DAT (Y/-)?", 23},
                         Step::typing("y", {}, "write error on HELP.TXT (File too large)", 0),
                         {{"Space"}, "write error on HELP.TXT", 0, Until::kGone},
                         {{}, "Use after EVERY use of 'Edit Colors'", 23}}));
    EXPECT_EQ(testing::read_file(dir / "HELP.DAT"), dat);
    EXPECT_EQ(testing::read_file(dir / "HELP.TXT"), text);
    EXPECT_FALSE(std::filesystem::exists(dir / "help.bak"));
    const std::string log = testing::read_file(dir / "error.log");
    EXPECT_NE(log.find("Info : write error on HELP.DAT (File too large)"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Info : write error on HELP.TXT (File too large)"), std::string::npos)
        << log;
    s.send_text("q");
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 0);
}

}  // namespace
}  // namespace tipsmith::e2e
