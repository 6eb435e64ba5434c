/*
 * Tests building function-key legends and placing them on the console. BUILDFKLAB yields character
 * and attribute byte pairs: the key name in its given attribute, then the title in attribute 23.
 * fkey_legend puts the row and column in front as two two-digit fields. PLACEFK writes the stored
 * cells when showing a legend. When greying, it changes only the attributes of those cells to 0x18
 * and keeps whatever characters are on screen.
 */
#include "screen_kit/fkey_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/scripted_backend.h"
#include "support/byte_strings.h"

namespace tipsmith {
namespace {

using testing::bytes;

TEST(Buildfklab, KeyNameInItsColourThenTitleWhiteOnBlue) {
    const std::string cells = BUILDFKLAB("F1", static_cast<char>(31), " Results");
    // A two-character key name plus the eight-character title makes 10 cells of two bytes each, so
    // 20 bytes.
    ASSERT_EQ(cells.size(), 20u);
    EXPECT_EQ(cells.substr(0, 4), bytes({'F', 31, '1', 31}));
    for (int i = 2; i < 10; ++i) {
        EXPECT_EQ(cells[2 * i], std::string(" Results")[i - 2]) << i;
        EXPECT_EQ(cells[2 * i + 1], 23) << i;
    }
    // Row 23 and column 0 become "23" and "00". Below, row 7 and column 65 become "0765".
    EXPECT_EQ(fkey_legend(23, 0, "F1", 31, " Results"), "2300" + cells);
    EXPECT_EQ(fkey_legend(7, 65, "^F10", 0x4E, "").substr(0, 4), "0765");
}

struct Legends : ::testing::Test {
    ScriptedBackend backend;
    Console con{backend};
    // At column 70, this legend's 8 cells cover columns 70 to 77 of row 24.
    const std::string f10 = fkey_legend(24, 70, "F10", 0x4E, " Quit");  // 8 cells

    // Fills row 24 with 'x' in attribute 0x21, so any cell the legend code touches stands out.
    void paint_over() {
        for (int c = 0; c < kCols; ++c) con.screen().at(24, c) = Cell{'x', 0x21};
    }
};

TEST_F(Legends, GreyingKeepsTheCharactersAndShowingPutsBackTheStoredColours) {
    paint_over();
    PLACEFK(con, f10, false);
    EXPECT_EQ(con.screen().text(24, 69, 10), "xF10 Quitx");
    EXPECT_EQ(con.screen().at(24, 70).attr, 0x4E);
    EXPECT_EQ(con.screen().at(24, 73).attr, 23);

    PLACEFK(con, f10, true);
    EXPECT_EQ(con.screen().text(24, 69, 10), "xF10 Quitx");
    for (int c = 70; c < 78; ++c) EXPECT_EQ(con.screen().at(24, c).attr, 0x18) << c;
    EXPECT_EQ(con.screen().at(24, 69).attr, 0x21);
    EXPECT_EQ(con.screen().at(24, 78).attr, 0x21);

    // Something else drawn there meanwhile: greying keeps it, showing replaces it.
    paint_over();
    // Greying leaves the overwritten characters in place. Showing then writes the legend's own
    // characters and attributes over them.
    PLACEFK(con, f10, true);
    EXPECT_EQ(con.screen().text(24, 70, 8), "xxxxxxxx");
    PLACEFK(con, f10, false);
    EXPECT_EQ(con.screen().text(24, 70, 8), "F10 Quit");
    EXPECT_EQ(con.screen().at(24, 72).attr, 0x4E);
    EXPECT_EQ(con.screen().at(24, 77).attr, 23);
}

TEST_F(Legends, ALabelPastTheRightEdgeIsCutAndBadPositionsShowNothing) {
    paint_over();
    // At column 75 only columns 75 to 79 fit, so "F9 Pi" is drawn and the rest is cut.
    const std::string wide = fkey_legend(24, 75, "F9", 0x4E, " Pick a colour");
    PLACEFK(con, wide, false);
    EXPECT_EQ(con.screen().text(24, 74, 6), "xF9 Pi");
    PLACEFK(con, wide, true);
    EXPECT_EQ(con.screen().at(24, 79).attr, 0x18);
    EXPECT_EQ(con.screen().at(24, 74).attr, 0x21);

    const Screen before = con.screen();
    for (const std::string& bad :
         {std::string("23"), std::string("2x00") + BUILDFKLAB("F1", 31, ""), std::string("2300")}) {
        PLACEFK(con, bad, false);
        PLACEFK(con, bad, true);
        EXPECT_TRUE(con.screen().cells == before.cells) << bad;
    }
}

}  // namespace
}  // namespace tipsmith
