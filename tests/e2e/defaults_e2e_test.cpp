// Main-menu option 2 in a real terminal: the defaults editor asked for when
// HELP.DAT exists, a colour chosen on the grid and seen at once, Ctrl-F2
// answered "n" (palette.hlp untouched) and "y" (palette.hlp written, HELP.DAT
// re-tagged as a compile with that palette would have made it), the leaving
// question, and the grid cache made once and then only read.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/byte_strings.h"
#include "support/command.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

using testing::bytes;
using testing::output_of;
using testing::read_file;
using testing::write_file;

using Colour = SgrColour;

Colour colour_at(const TmuxSession& s, int row, int col) {
    std::vector<ShownCell> cells = shown_cells(s.capture_row(row, true));
    return col < static_cast<int>(cells.size()) ? cells[col].colour : Colour{};
}

constexpr Colour kYellowOnBlue{93, 44};     // attribute 30
constexpr Colour kYellowOnWhite{93, 47};    // 126, the built-in help body
constexpr Colour kYellowOnMagenta{93, 45};  // 94, the built-in index title

// A help text with a painted line: two cells in 31, the rest in the default.
std::string help_text() {
    std::string painted = "Painted line";
    painted.resize(78, ' ');
    return "#$$First topic\r\nplain text\r\n" + painted + bytes({31, '"'}) +
           "\r\n#$$Second topic\r\nmore text\r\n";
}

void compile_in(const std::string& dir) {
    output_of("cd '" + dir + "' && '" + TIPSMITH_PATH + "' compile 2>&1");
}

// The editor's prompt while a slot is being chosen, and the main menu's
// explanation of option 2.
constexpr const char* kSelecting = "↑↓ to select, <F3> switch to colour select, <^F2> Save to disk";
constexpr const char* kOptionTwo = " Use anytime to change border, index, heading & text colors";

struct DefaultsE2E : ::testing::Test {
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not available";
        options.cwd = dir.path();
        write_file(dir / "HELP.TXT", help_text());
        compile_in(dir.path());
    }

    // From the main menu on option 1 (`from_first`) or already on option 2.
    void open_option_two(TmuxSession& s, bool from_first) {
        if (from_first) s.send_keys({"Down"});
        ASSERT_TRUE(play(
            s, {{{"Enter"}, " BE SURE TO HAVE BACKED UP YOUR OLD HELP.DAT - Proceed (Y/-)", 23},
                Step::typing("y", {}, kSelecting, 11)}));
    }

    testing::TempDir dir{"tipsmith_defaults_e2e"};
    TmuxOptions options;
};

TEST_F(DefaultsE2E, HelpBodyColourChosenSavedAndHelpDatRetagged) {
    const std::string builtin = bytes({113, 94, 127, 111, 63, 126, 7, 26});
    ASSERT_EQ(read_file(dir / "palette.hlp"), builtin);
    ASSERT_FALSE(std::filesystem::exists(dir / "COLPAD.HLP"));

    TmuxSession s({TIPSMITH_PATH, "FRAG=OFF", "EXPLODE=OFF"}, options);
    ASSERT_TRUE(s.wait_for_row(23, "      Tipsmith uses ITSELF to describe its features"))
        << s.capture();
    open_option_two(s, true);
    std::vector<std::string> rows = s.rows();
    EXPECT_NE(rows[1].find(" COLOUR CODES "), std::string::npos) << rows[1];
    EXPECT_EQ(rows[15],
              "░B╔══════════════════║             HELP TOPICS            ║══════════════════╗B░");
    EXPECT_NE(rows[11 + 0].find("Help Body"), std::string::npos) << rows[11];
    EXPECT_EQ(colour_at(s, 3, 57), kYellowOnBlue);     // the number 30 in its colours
    EXPECT_EQ(colour_at(s, 3, 66), kYellowOnMagenta);  // Index Title label
    EXPECT_EQ(colour_at(s, 18, 5), kYellowOnWhite);    // help body of the example
    const std::string colpad = read_file(dir / "COLPAD.HLP");
    EXPECT_EQ(colpad.size(), 32u + 1153u + 1u);

    // Help Body: F3, frame from 126 to 30, F2.
    ASSERT_TRUE(play(
        s,
        {{{"Down", "Down", "Down", "Down", "Down", "F3", "Down", "Down", "F2"}, kSelecting, 11}}));
    for (int wait = 0; wait < 50 && !(colour_at(s, 18, 5) == kYellowOnBlue); ++wait)
        ::usleep(100000);
    EXPECT_EQ(colour_at(s, 18, 5), kYellowOnBlue) << s.capture(true);
    EXPECT_EQ(colour_at(s, 11, 66), kYellowOnBlue);  // its label

    ASSERT_TRUE(play(s, {{{"C-F2"}, "Proceed (Y/-)?"}, Step::typing("n", {}, kSelecting, 11)}));
    EXPECT_EQ(read_file(dir / "palette.hlp"), builtin);

    ASSERT_TRUE(play(s, {{{"C-F2"}, "Proceed (Y/-)?"},
                         Step::typing("y", {}, "D E F A U L T S", Step::kAnyRow),
                         {{}, kSelecting, 11},
                         // Saved: Esc leaves without a question.
                         {{"Escape"}, kOptionTwo, 23}}));
    EXPECT_EQ(read_file(dir / "palette.hlp"), bytes({113, 94, 127, 111, 63, 30, 7, 26}));

    // The same help compiled afresh with the saved palette.
    testing::TempDir fresh{"tipsmith_defaults_fresh"};
    write_file(fresh / "HELP.TXT", help_text());
    write_file(fresh / "palette.hlp", read_file(dir / "palette.hlp"));
    compile_in(fresh.path());
    EXPECT_EQ(read_file(dir / "HELP.DAT"), read_file(fresh / "HELP.DAT"));

    // Again: the cache is read, not written; an unsaved change asks on leaving
    // and "y" puts the saved colours back.
    struct stat before {};
    ::stat((dir / "COLPAD.HLP").c_str(), &before);
    open_option_two(s, false);
    EXPECT_EQ(colour_at(s, 18, 5), kYellowOnBlue);
    ASSERT_TRUE(play(s, {{{"F3", "Up", "F2"}, kSelecting, 11},
                         {{"Escape"}, "EXIT WITHOUT SAVING"},
                         Step::typing("y", {}, kOptionTwo, 23)}));
    struct stat after {};
    ::stat((dir / "COLPAD.HLP").c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(read_file(dir / "COLPAD.HLP"), colpad);

    // Borders was put back to 113, blue on white.
    open_option_two(s, false);
    EXPECT_EQ(colour_at(s, 1, 66), Colour({34, 47}));
    ASSERT_TRUE(play(s, {{{"Escape"}, kOptionTwo, 23}}));
    s.send_text("q");
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
    EXPECT_EQ(read_file(dir / "palette.hlp"), bytes({113, 94, 127, 111, 63, 30, 7, 26}));
}

// A save is what "EXIT WITHOUT SAVING" comes back to, so the next save
// writes the saved colour again; Esc in the "D E F A U L T S" pause leaves.
TEST_F(DefaultsE2E, ExitWithoutSavingKeepsAnEarlierSave) {
    TmuxSession s({TIPSMITH_PATH, "FRAG=OFF", "EXPLODE=OFF"}, options);
    ASSERT_TRUE(s.wait_for_row(23, "      Tipsmith uses ITSELF to describe its features"))
        << s.capture();
    open_option_two(s, true);
    ASSERT_TRUE(play(s, {{{"F3", "Up", "F2"}, kSelecting, 11},  // Borders := 110
                         {{"C-F2"}, "Proceed (Y/-)?"},
                         Step::typing("y", {}, "D E F A U L T S", Step::kAnyRow),
                         {{}, kSelecting, 11},
                         {{"Down", "F3", "Left", "F2"}, kSelecting, 11},  // Index Title := 109
                         {{"Escape"}, "EXIT WITHOUT SAVING"},
                         Step::typing("y", {}, kOptionTwo, 23)}));
    EXPECT_EQ(read_file(dir / "palette.hlp"), bytes({110, 94, 127, 111, 63, 126, 7, 26}));

    open_option_two(s, false);
    EXPECT_EQ(colour_at(s, 1, 66), Colour({93, 43}));  // Borders as saved, 110
    EXPECT_EQ(colour_at(s, 3, 66), kYellowOnMagenta);  // Index Title as before, 94
    ASSERT_TRUE(play(s, {{{"C-F2"}, "Proceed (Y/-)?"},
                         Step::typing("y", {}, "D E F A U L T S", Step::kAnyRow),
                         {{"Escape"}, kOptionTwo, 23}}));
    EXPECT_EQ(read_file(dir / "palette.hlp"), bytes({110, 94, 127, 111, 63, 126, 7, 26}));
    s.send_text("q");
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
}

}  // namespace
}  // namespace tipsmith::e2e
