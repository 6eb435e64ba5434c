/*
 * Tests the console primitives CHGATTR, SCROLL and CURSON against a scripted console whose rows
 * are each filled with one letter, 'A' on row 0 through 'Y' on row 24, so a moved or recoloured
 * cell shows by its letter and row. The CHGATTR and SCROLL tests also check that the cursor stays
 * where SetUp put it.
 */
#include "cells/screen_primitives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/scripted_backend.h"

namespace tipsmith {
namespace {

struct Primitives : ::testing::Test {
    ScriptedBackend backend;
    Console con{backend};

    void SetUp() override {
        for (int r = 0; r < kRows; ++r)
            con.say(r, 0, std::string(kCols, static_cast<char>('A' + r)));
        // A cursor away from the origin lets each test see that a primitive leaves it in place.
        con.set_cursor_pos(3, 4);
    }
};

struct ChgattrCase {
    std::vector<int> args;  // top, left, bottom, right, fg, bg
    bool changes;
};

TEST_F(Primitives, ChgattrChecksEachValueAsAnUnsignedByte) {
    // Each value is cut to an unsigned byte before the range checks: 256 wraps to row 0 and so
    // recolours, while -1 becomes 255 and is refused, like a bottom of 25, a column of 80, a
    // foreground of 16, a background of 8 or a bottom above the top.
    const std::vector<ChgattrCase> cases{
        {{23, 0, 24, 79, 8, 1}, true},  {{0, 0, 25, 79, 7, 0}, false},
        {{0, 0, 24, 79, 16, 0}, false}, {{-1, 0, 0, 0, 7, 1}, false},
        {{0, 80, 0, 80, 7, 1}, false},  {{0, 0, 0, 0, 7, 8}, false},
        {{256, 0, 0, 0, 7, 1}, true},   {{2, 3, 1, 3, 7, 1}, false},
    };
    for (const auto& c : cases) {
        // Run again so each case starts from the lettered screen, not the one the case before
        // changed.
        SetUp();
        const Screen before = con.screen();
        const std::string colours = con.SETCOLOR();
        const auto& a = c.args;
        CHGATTR(con, a[0], a[1], a[2], a[3], a[4], a[5]);
        EXPECT_EQ(con.screen().cells != before.cells, c.changes)
            << a[0] << "," << a[1] << "," << a[2] << "," << a[3] << "," << a[4] << "," << a[5];
        EXPECT_EQ(con.ROW(), 3);
        EXPECT_EQ(con.COL(), 4);
        EXPECT_EQ(con.SETCOLOR(), colours);
    }
}

TEST_F(Primitives, ChgattrRecoloursTheRectangleOnly) {
    // The attribute is background times 16 plus foreground: 1 and 8 give 0x18, and 3 and 15 give
    // 0x3F below, while cells outside keep 0x07.
    CHGATTR(con, 23, 0, 24, 79, 8, 1);
    for (int c = 0; c < kCols; ++c) {
        EXPECT_EQ(con.screen().at(23, c).attr, 0x18);
        EXPECT_EQ(con.screen().at(24, c).attr, 0x18);
        EXPECT_EQ(con.screen().at(24, c).ch, 'Y');
        EXPECT_EQ(con.screen().at(22, c).attr, 0x07);
    }
    CHGATTR(con, 2, 62, 2, 77, 15, 3);
    EXPECT_EQ(con.screen().at(2, 61).attr, 0x07);
    EXPECT_EQ(con.screen().at(2, 62).attr, 0x3F);
    EXPECT_EQ(con.screen().at(2, 77).attr, 0x3F);
    EXPECT_EQ(con.screen().at(2, 78).attr, 0x07);
}

TEST_F(Primitives, ScrollMovesDownAndBlanksTheFreedRow) {
    con.SETCOLOR("W+/B");
    // A negative count moves rows down; the freed top row is blanked in the current colour, W+/B,
    // which is 0x1F.
    SCROLL(con, 2, 1, 20, 78, -1);
    EXPECT_EQ(con.screen().at(2, 1).ch, ' ');
    EXPECT_EQ(con.screen().at(2, 1).attr, 0x1F);
    EXPECT_EQ(con.screen().at(2, 0).ch, 'C');  // outside the rectangle
    EXPECT_EQ(con.screen().at(2, 79).ch, 'C');
    EXPECT_EQ(con.screen().at(3, 1).ch, 'C');    // row 2 moved to row 3
    EXPECT_EQ(con.screen().at(20, 78).ch, 'T');  // row 19 moved to row 20
    EXPECT_EQ(con.screen().at(21, 1).ch, 'V');
    EXPECT_EQ(con.ROW(), 3);
    EXPECT_EQ(con.COL(), 4);
}

struct ScrollCase {
    std::vector<int> args;  // top, left, bottom, right, lines
    std::string column0;    // characters of column 5, rows 0 to 5, afterwards
};

TEST_F(Primitives, ScrollRectanglesAndLineCounts) {
    // With rows 1 to 4 scrolled, a count of 1 moves them up and blanks row 4, a negative count
    // moves them down, and 0 blanks the whole rectangle just as a count past its height does.
    const std::vector<ScrollCase> cases{
        {{20, 1, 2, 78, 1}, "ABCDEF"},  // inverted: nothing
        {{0, 0, 25, 79, 1}, "ABCDEF"},  // off the screen: nothing
        {{-1, 0, 5, 79, 1}, "ABCDEF"},
        {{1, 0, 4, 79, 1}, "ACDE F"},
        {{1, 0, 4, 79, 2}, "ADE  F"},
        {{1, 0, 4, 79, 9}, "A    F"},  // more lines than rows blanks it all
        {{1, 0, 4, 79, 0}, "A    F"},
        {{1, 0, 4, 79, -2}, "A  BCF"},
        {{3, 0, 3, 79, -1}, "ABC EF"},  // a single row is blanked
    };
    for (const auto& c : cases) {
        SetUp();
        const auto& a = c.args;
        SCROLL(con, a[0], a[1], a[2], a[3], a[4]);
        std::string col;
        for (int r = 0; r < 6; ++r) col += static_cast<char>(con.screen().at(r, 5).ch);
        EXPECT_EQ(col, c.column0) << a[0] << "," << a[1] << "," << a[2] << "," << a[3] << ","
                                  << a[4];
    }
}

TEST_F(Primitives, CursonReportsTheSettingAndStoresANewOneForLater) {
    // Given a setting, CURSON returns the one before and stores the new one; the shown cursor
    // changes only when the console next applies it.
    con.set_cursor_setting(false);
    EXPECT_FALSE(CURSON(con));
    EXPECT_FALSE(CURSON(con, true));
    EXPECT_FALSE(con.screen().cursor_visible);  // not shown until the console next applies it
    EXPECT_TRUE(CURSON(con));
}

}  // namespace
}  // namespace tipsmith
