/*
 * Checks the window effects FLASH, EXPLODEBOX, SHADBOX and EDGEDISP against a scripted console.
 * The fixture fills every row with its own letter, so a cell that a window covers and does not put
 * back, or a cell a shadow darkens, shows up by its character or attribute. Each test runs one
 * effect and then reads three things the backend records: the frame shown at each presentation,
 * its simulated clock, and the final screen.
 */
#include "screen_kit/window_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/cp437.h"
#include "support/test_screen.h"

namespace tipsmith {
namespace {

struct Effects : ::testing::Test, testing::TestScreen {
    void SetUp() override {
        // Row r holds the letter 'a' + r % 26, so row 10 reads 'k' and row 6 reads 'g'. Later
        // checks at those rows rely on these letters.
        for (int r = 0; r < kRows; ++r)
            con.say(r, 0, std::string(kCols, static_cast<char>('a' + r % 26)));
    }
};

// These are the border characters for EXPLODEBOX, converted to the console's code page. The ninth,
// a space, is the fill that clears the inside of each box as it is drawn.
const std::string kDouble = cp437::from_utf8("╔═╗║╝═╚║ ");

// A key is scripted and the tap-line flag is set, so the box waits for that key and must then put
// back both the cells it covered and the colour in force.
TEST_F(Effects, FlashCentresTheBoxAndPutsEverythingBack) {
    const Screen before = con.screen();
    con.SETCOLOR("GR+/B");
    const std::string colours = con.SETCOLOR();
    const std::string msg = "File TIPSMITH.BIN missing";  // 25 characters
    backend.keys({' '});
    EXPECT_FALSE(FLASH(con, false, msg, false, true));
    ASSERT_FALSE(backend.frames.empty());
    const Screen& shown = backend.frames.back();
    // A 25-character message starts at column 38 - 25/2 = 26, halving as integers. The box adds a
    // block and a space on each side, so it spans columns 24 to 52 and the row's own letter 'k'
    // shows on either side.
    EXPECT_EQ(shown.text(10, 23, 31), "k█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█k");
    EXPECT_EQ(shown.text(12, 24, 29), "█ File TIPSMITH.BIN missing █");
    EXPECT_EQ(shown.text(14, 24, 29), "█▄ Tap <space> to continue ▄█");
    EXPECT_EQ(shown.at(12, 26).attr, 0x4F);  // W+/R
    EXPECT_EQ(backend.clock_ms, 0);          // the key ended the wait at once
    // The saved cells and the colour string in force must both come back after the box closes.
    EXPECT_EQ(con.screen().cells, before.cells);
    EXPECT_EQ(con.SETCOLOR(), colours);
}

TEST_F(Effects, FlashWithoutFlagsClosesAfterOneSecond) {
    // With no wait flag, FLASH takes no key and pauses a fixed 1000 ms on the simulated clock.
    EXPECT_FALSE(FLASH(con, true, "Not available yet"));
    EXPECT_EQ(backend.clock_ms, 1000);
    EXPECT_EQ(backend.frames.back().at(12, 30).attr, 0x70);  // N/W under MONO
    EXPECT_EQ(backend.frames.back().text(12, 30, 17), "Not available yet");
}

// Only y or Y answers yes. The last call waits without a time limit on an empty key script, so the
// backend throws ScriptExhausted instead of returning.
TEST_F(Effects, FlashAnswerIsYesOnlyForY) {
    const std::vector<std::pair<int, bool>> cases{
        {'y', true}, {'Y', true}, {'n', false}, {27, false}, {13, false}};
    for (auto [key, yes] : cases) {
        backend.keys({key});
        EXPECT_EQ(FLASH(con, false, "Abort panel insertion (Y/-)?", true), yes) << key;
    }
    EXPECT_THROW(FLASH(con, false, "Waits without a time limit", true), ScriptExhausted);
}

// The tap line is wider than "Short", so the box is sized to the tap line, and the restore must
// cover that wider area.
TEST_F(Effects, FlashOfAShortMessageWithTheTapLineRestoresAllItCovered) {
    const Screen before = con.screen();
    backend.keys({' '});
    FLASH(con, false, "Short", false, true);
    EXPECT_EQ(backend.frames.back().text(14, 26, 25), " Tap <space> to continue ");
    EXPECT_EQ(con.screen().cells, before.cells);
}

// A 90-column message cannot be centred in 80 columns. It starts at column 0, and the screen is
// still restored afterwards.
TEST_F(Effects, FlashOfAMessageWiderThanTheScreenIsClipped) {
    const Screen before = con.screen();
    FLASH(con, false, std::string(90, 'x'));
    EXPECT_EQ(backend.frames.back().text(12, 0, 3), "xxx");
    EXPECT_EQ(con.screen().cells, before.cells);
}

// The corners of the box drawn in one presented frame.
struct Box {
    int top, left, bottom, right;
};

// Scans rows downward for the first top-left corner, and scans upward from the bottom-right for
// the last bottom-right corner. A corner that is absent leaves its fields at -1, which never
// matches an expected box.
Box box_in(const Screen& s) {
    Box b{-1, -1, -1, -1};
    for (int r = 0; r < kRows && b.top < 0; ++r)
        for (int c = 0; c < kCols; ++c)
            if (s.text(r, c, 1) == "╔") {
                // The break ends only the column scan; the row loop then stops because b.top is
                // set.
                b.top = r, b.left = c;
                break;
            }
    for (int r = kRows - 1; r >= 0 && b.bottom < 0; --r)
        for (int c = kCols - 1; c >= 0; --c)
            if (s.text(r, c, 1) == "╝") {
                b.bottom = r, b.right = c;
                break;
            }
    return b;
}

// The target spans rows 5 to 15 and columns 10 to 70, centred on row 10 and column 40. With step 1
// each box grows by one row and two columns per side: box 1 is 9..11 by 38..42, and the rows reach
// 5..15 by box 5. The columns need 28/2 = 14 more boxes, so there are 15 in all.
TEST_F(Effects, ExplodeboxGrowsFromTheCentreInSteps) {
    con.clear_screen();
    EXPLODEBOX(con, 5, 10, 15, 70, kDouble, 1, 3);
    ASSERT_EQ(backend.frames.size(), 15u);
    auto expect_box = [&](int i, Box want) {
        Box got = box_in(backend.frames[i]);
        EXPECT_EQ(got.top, want.top) << "box " << i + 1;
        EXPECT_EQ(got.left, want.left) << "box " << i + 1;
        EXPECT_EQ(got.bottom, want.bottom) << "box " << i + 1;
        EXPECT_EQ(got.right, want.right) << "box " << i + 1;
    };
    expect_box(0, {9, 38, 11, 42});
    expect_box(1, {8, 36, 12, 44});
    expect_box(4, {5, 30, 15, 50});
    expect_box(14, {5, 10, 15, 70});
    // The fill erased the smaller frames inside.
    EXPECT_EQ(con.screen().text(10, 38, 5), "     ");
    // Each of the 15 boxes pauses for delay 3, counted in units of kExplodeCountMs.
    EXPECT_EQ(backend.clock_ms, 15 * 3 * kExplodeCountMs);
}

struct ExplodeCase {
    int top, left, bottom, right;
    double step, delay;
    std::size_t presents;  // one per pause
};

TEST_F(Effects, ExplodeboxAlwaysEndsOnTheFullRectangle) {
    const std::vector<ExplodeCase> cases{
        {5, 10, 15, 70, 0, 5, 0},                              // step 0: at once, no pause
        {5, 10, 15, 70, -2, 5, 0},   {5, 10, 6, 12, 1, 5, 1},  // too small for one step: drawn once
        {5, 10, 15, 70, 1.5, 1, 10},  // a fractional step still lands on the edges
        {5, 10, 15, 70, 40, 1, 1},   {5, 10, 15, 70, 1, 0, 0},  // no delay: no pauses
        {2, 18, 22, 60, 3, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "step " << c.step << " delay " << c.delay << " box " << c.top << ","
                     << c.left << "," << c.bottom << "," << c.right);
        con.clear_screen();
        // The frames are cleared so each case counts only its own presentations. Whatever the step
        // and delay, the final screen must show the full rectangle.
        backend.frames.clear();
        EXPLODEBOX(con, c.top, c.left, c.bottom, c.right, kDouble, c.step, c.delay);
        Box got = box_in(con.screen());
        EXPECT_EQ(got.top, c.top);
        EXPECT_EQ(got.left, c.left);
        EXPECT_EQ(got.bottom, c.bottom);
        EXPECT_EQ(got.right, c.right);
        EXPECT_EQ(backend.frames.size(), c.presents);
    }
}

// The window covers rows 5..10 and columns 10..30. Its shadow is two columns (31 and 32) on rows
// 6..10 plus one row (11) on columns 12..32. Those cells change from attribute 7 to 8 and keep
// their letters.
TEST_F(Effects, ShadboxDarkensRightAndBelowKeepingCharacters) {
    SHADBOX(con, 5, 10, 10, 30);
    const Screen& s = con.screen();
    for (int r = 6; r <= 10; ++r) {
        EXPECT_EQ(s.at(r, 31).attr, 8) << r;
        EXPECT_EQ(s.at(r, 32).attr, 8) << r;
        EXPECT_EQ(s.at(r, 33).attr, 7) << r;
        EXPECT_EQ(s.at(r, 31).ch, 'a' + r) << r;
    }
    EXPECT_EQ(s.at(5, 31).attr, 7);
    EXPECT_EQ(s.at(11, 11).attr, 7);
    for (int c = 12; c <= 32; ++c) EXPECT_EQ(s.at(11, c).attr, 8) << c;
    EXPECT_EQ(s.at(11, 33).attr, 7);
    EXPECT_EQ(s.at(10, 20).attr, 7);  // the window itself is untouched

    // The screen is refilled first. A window on the bottom-right corner leaves no room for a
    // shadow. A window one row and one column short gets shadow only in column 79 and in row 24
    // from column 62.
    SetUp();
    SHADBOX(con, 20, 60, 24, 79);  // nothing to darken beyond the edges
    EXPECT_EQ(con.screen().at(24, 79).attr, 7);
    SHADBOX(con, 20, 60, 23, 78);
    EXPECT_EQ(con.screen().at(21, 79).attr, 8);
    EXPECT_EQ(con.screen().at(24, 62).attr, 8);
    EXPECT_EQ(con.screen().at(24, 61).attr, 7);
}

struct EdgeCase {
    int pg_len, top_line;
    std::string bar;  // the ten rows of the bar, top to bottom
};

TEST_F(Effects, EdgedispPlacesTheThumbInsideTheBar) {
    const std::vector<EdgeCase> cases{
        {40, 1, "▓▓▓░░░░░░░"},    {40, 31, "░░░░░░░░▓▓"},
        {40, 4, "░▓▓▓░░░░░░"},                             // P = 1.0: the thumb starts one row down
        {10, 1, "▓▓▓▓▓▓▓▓▓▓"},                             // the whole page in view
        {0, 1, "▓▓▓▓▓▓▓▓▓▓"},     {20, 6, "░░░▓▓▓▓▓░░"},   // INTERVAL 5, P 3.0
        {200, 100, "░░░░░▓░░░░"}, {40, 40, "░░░░░░░░░░"},  // past the page: nothing outside the bar
    };
    for (const auto& c : cases) {
        SetUp();
        // With these bounds the bar occupies rows 7 to 16 of column 71. Thumb cells are ▓ and
        // track cells are ░.
        EdgeState st{5, 19, 70, c.pg_len, c.top_line, "W+/B", "GR+/R"};
        EDGEDISP(con, st);
        std::string bar;
        // The ten bar cells are joined top to bottom into one string for comparison with the case.
        for (int r = 7; r <= 16; ++r) bar += con.screen().text(r, 71, 1);
        EXPECT_EQ(bar, c.bar) << "PG_LEN " << c.pg_len << " TOP_LINE " << c.top_line;
        // The bar is drawn in the first colour string (W+/B, 0x1F), and the rows above and below
        // keep their letters. The second colour string is left as the standard colour afterwards.
        EXPECT_EQ(con.screen().at(7, 71).attr, 0x1F);
        EXPECT_EQ(con.screen().text(6, 71, 1), "g");   // above the bar
        EXPECT_EQ(con.screen().text(17, 71, 1), "r");  // below it
        EXPECT_EQ(con.screen().text(18, 71, 1), "s");
        EXPECT_EQ(con.colours().standard(), 0x4E);
    }
}

}  // namespace
}  // namespace tipsmith
