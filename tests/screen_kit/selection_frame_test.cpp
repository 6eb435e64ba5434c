#include "screen_kit/selection_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "support/scripted_run.h"

namespace tipsmith {
namespace {

struct Frame : ::testing::Test, testing::ScriptedRun {
    SelectionFrame frame;
    Screen pattern;

    void SetUp() override {
        // Every cell different in character or attribute, so a cell put back
        // in the wrong place shows.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                con.screen().at(r, c) = Cell{static_cast<std::uint8_t>('A' + (r * 7 + c) % 58),
                                             static_cast<std::uint8_t>((r * 16 + c) % 128 + 1)};
        pattern = con.screen();
    }

    // The pattern's cell string of the 3 x 5 rectangle from (row, col).
    std::string pattern_cells(int row, int col) const {
        std::string out;
        for (int r = row; r < row + 3; ++r)
            for (int c = col; c < col + 5; ++c) {
                out += static_cast<char>(pattern.at(r, c).ch);
                out += static_cast<char>(pattern.at(r, c).attr);
            }
        return out;
    }

    // The screen is the pattern everywhere but under a frame at (row, col),
    // which is drawn in `attr` and cut at the grid's last row (9) and column
    // (63).
    void expect_frame_at(int row, int col, std::uint8_t attr) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const bool in_grid = r <= 9 && c <= 63;
                const bool top = r == row, bottom = r == row + 2;
                const bool left = c == col, right = c == col + 4;
                const bool edge = r >= row && r <= row + 2 && c >= col && c <= col + 4 &&
                                  (top || bottom || left || right);
                const Cell& got = con.screen().at(r, c);
                if (!edge || !in_grid) {
                    ASSERT_EQ(got, pattern.at(r, c)) << "row " << r << " col " << c;
                    continue;
                }
                const std::uint8_t ch = top      ? (left    ? 0xDA
                                                    : right ? 0xBF
                                                            : 0xC4)
                                        : bottom ? (left    ? 0xC0
                                                    : right ? 0xD9
                                                            : 0xC4)
                                                 : 0xB3;
                ASSERT_EQ(got.ch, ch) << "row " << r << " col " << c;
                ASSERT_EQ(got.attr, attr) << "row " << r << " col " << c;
            }
        EXPECT_EQ(con.colours().standard(), 0x07);  // default colours afterwards
    }
};

TEST_F(Frame, MovesWrapAtTheGridEdgesAndPutBackWhatTheyCovered) {
    struct Case {
        int row, col, key, to_row, to_col;
    };
    const std::vector<Case> cases = {
        {1, 0, key::kRight, 1, 4}, {3, 60, key::kRight, 3, 0}, {3, 0, key::kLeft, 3, 60},
        {3, 8, key::kLeft, 3, 4},  {8, 56, key::kDown, 1, 56}, {2, 56, key::kDown, 3, 56},
        {1, 12, key::kUp, 8, 12},  {8, 12, key::kUp, 7, 12},
    };
    for (const Case& c : cases) {
        con.screen() = pattern;
        frame = {};
        place_selection_frame(con, frame, (c.row - 1) * 16 + c.col / 4, kFrameSteady);
        expect_frame_at(c.row, c.col, 0x07);
        ASSERT_TRUE(move_selection_frame(rt, frame, c.key));
        EXPECT_EQ(frame.view().RROW, c.to_row) << c.row << "," << c.col << " key " << c.key;
        EXPECT_EQ(frame.view().RCOL, c.to_col) << c.row << "," << c.col << " key " << c.key;
        expect_frame_at(c.to_row, c.to_col, 0x8F);
        PUTBACKPAN(con, frame);
        EXPECT_TRUE(con.screen().cells == pattern.cells) << c.row << "," << c.col;
    }
    EXPECT_FALSE(move_selection_frame(rt, frame, key::kEnter));
}

TEST_F(Frame, LPanHoldsThePositionAndTheCellsUnderTheFrame) {
    place_selection_frame(con, frame, 0, kFrameFlashing);
    ASSERT_EQ(frame.view().L_PAN.size(), 4u + 2 * 15);
    EXPECT_EQ(frame.view().L_PAN.substr(0, 4), " 1 0");
    EXPECT_EQ(frame.view().L_PAN.substr(4), pattern_cells(1, 0));

    place_selection_frame(con, frame, 126, kFrameFlashing);  // rows 8 and 9, columns 56 to 60
    EXPECT_EQ(frame.view().L_PAN.substr(0, 4), " 856");
    EXPECT_EQ(frame.view().L_PAN.substr(4), pattern_cells(8, 56));
    EXPECT_EQ(frame.attribute(), 126);
    expect_frame_at(8, 56, 0x8F);

    place_selection_frame(con, frame, 158, kFrameSteady);  // the blink bit is dropped
    EXPECT_EQ(frame.view().RROW, 2);
    EXPECT_EQ(frame.view().RCOL, 56);
    expect_frame_at(2, 56, 0x07);
}

// The bottom row's and the rightmost column's frames stay inside the grid:
// row 10 and column 64 (the status line, the option panel) are neither drawn
// on nor put back from cells kept earlier.
TEST_F(Frame, AtTheGridsLastRowAndColumnTheFrameIsCutAndCoversNothingBeyond) {
    for (const int a : {127, 15, 112, 126}) {
        con.screen() = pattern;
        frame = {};
        place_selection_frame(con, frame, a, kFrameSteady);
        expect_frame_at(a / 16 + 1, a % 16 * 4, 0x07);
        // Another screen draws beside the grid while the frame stands.
        con.say(10, 56, "status line");
        con.say(2, 64, "panel");
        Screen beside = pattern;
        for (int c = 0; c < 11; ++c) beside.at(10, 56 + c) = con.screen().at(10, 56 + c);
        for (int c = 0; c < 5; ++c) beside.at(2, 64 + c) = con.screen().at(2, 64 + c);
        PUTBACKPAN(con, frame);
        EXPECT_TRUE(con.screen().cells == beside.cells) << "attribute " << a;
    }
}

TEST_F(Frame, MovesUnderMonoAreSteadyAndRedrawingKeepsLPan) {
    rt.settings.MONO = true;
    place_selection_frame(con, frame, 30, kFrameSteady);
    CTRLRT(rt, frame);
    expect_frame_at(2, 60, 0x07);
    const std::string kept = frame.view().L_PAN;
    draw_selection_frame(con, frame, kFrameFlashing);
    expect_frame_at(2, 60, 0x8F);
    EXPECT_EQ(frame.view().L_PAN, kept);
    CTRLDN(rt, frame);
    CTRLDN(rt, frame);
    CTRLLT(rt, frame);
    CTRLUP(rt, frame);
    expect_frame_at(3, 56, 0x07);
    EXPECT_EQ(frame.attribute(), 46);
}

}  // namespace
}  // namespace tipsmith
