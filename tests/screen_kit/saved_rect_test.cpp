/*
 * Tests SavedRect, which keeps the cells of a screen rectangle when it is constructed and writes
 * them back when it is destroyed, including during exception unwinding. Built with no corners, it
 * keeps the whole screen. SetUp fills row r with the letter 'a' + r % 26, so restored cells are
 * easy to check.
 */
#include "screen_kit/saved_rect.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/test_screen.h"

namespace tipsmith {
namespace {

struct SavedRectTest : ::testing::Test, testing::TestScreen {
    void SetUp() override {
        for (int r = 0; r < kRows; ++r)
            con.say(r, 0, std::string(kCols, static_cast<char>('a' + r % 26)));
    }
};

TEST_F(SavedRectTest, PutsTheRectangleBackOnEveryWayOut) {
    const Screen before = con.screen();
    try {
        SavedRect under(con, 11, 20, 16, 59);
        con.SETCOLOR("GR+/R");
        con.clear_rect(11, 20, 16, 59);
        con.say(12, 32, "U P D A T I N G");
        EXPECT_NE(con.screen().cells, before.cells);
        // Throwing out of the scope shows that the cells are written back during unwinding as
        // well.
        throw std::runtime_error("failed meanwhile");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(con.screen().cells, before.cells);
}

TEST_F(SavedRectTest, KeepsOnlyItsRectangle) {
    {
        SavedRect under(con, 11, 20, 16, 59);
        con.say(11, 20, "inside");
        con.say(17, 20, "outside");
    }
    // Row 11 was filled with 'l', so its cells are back. Row 17 lies outside the rectangle and
    // keeps the text written there.
    EXPECT_EQ(con.screen().text(11, 20, 6), "llllll");
    EXPECT_EQ(con.screen().text(17, 20, 7), "outside");
}

TEST_F(SavedRectTest, WholeScreen) {
    const Screen before = con.screen();
    {
        SavedRect screen(con);
        con.clear_screen();
    }
    EXPECT_EQ(con.screen().cells, before.cells);
}

}  // namespace
}  // namespace tipsmith
