/*
 * Moves and redraws the frame over the colour-code grid. Each move first writes the saved cells
 * back, which also reads the position back out of L_PAN, then changes RROW or RCOL, saves the
 * cells under the new place into L_PAN and draws the frame there. L_PAN carries the position in
 * its first four characters, so PUTBACKPAN needs nothing but the frame to put the cells back.
 * Drawing and restoring both stop at grid row 9 and column 63, while the saved block is always the
 * full 3 x 5 cells.
 */
#include "screen_kit/selection_frame.h"

#include <algorithm>
#include <cstdlib>

#include "platform/console/keys.h"
#include "platform/tables/number_text.h"
#include "screen_kit/frames.h"

namespace tipsmith {

namespace {

constexpr int kHeight = 3;  // rows RROW to RROW + 2
constexpr int kWidth = 5;   // columns RCOL to RCOL + 4
constexpr int kLastRow = 8;
constexpr int kLastCol = 60;
// A sample is 4 columns wide, so RCOL moves 4 at a time and the 16th sample starts at column 60.
constexpr int kStep = 4;
// The grid's last row and column: the frame of the bottom row or the
// rightmost column is cut there, so that it never covers the screen beside
// or below the grid (the status line, the option panel).
constexpr int kGridBottom = 9;
constexpr int kGridRight = 63;

// At RROW 8 the frame would reach row 10; it stops at row 9, which leaves the bottom side open.
int last_row(int RROW) {
    return std::min(RROW + kHeight - 1, kGridBottom);
}

// At RCOL 60 the right edge would be column 64; it stops at 63, which leaves the right side open.
int last_col(int RCOL) {
    return std::min(RCOL + kWidth - 1, kGridRight);
}

// The copy gives atoi the terminating null that a string_view does not carry.
int number_in(std::string_view digits) {
    return std::atoi(std::string(digits).c_str());
}

}  // namespace

void SelectionFrame::keep_cells_under(Console& con) {
    L_PAN = STR(RROW, 2) + STR(RCOL, 2) +
            con.SAVESCREEN(RROW, RCOL, RROW + kHeight - 1, RCOL + kWidth - 1);
}

template <class Change>
void SelectionFrame::move(Runtime& rt, Change change) {
    PUTBACKPAN(rt.con, *this);
    change(RROW, RCOL);
    keep_cells_under(rt.con);
    draw_selection_frame(rt.con, *this, rt.settings.MONO ? kFrameSteady : kFrameFlashing);
}

std::string PUTBACKPAN(Console& con, SelectionFrame& frame) {
    // The saved cells take two bytes each, ten per full row, and only the clipped width is written
    // back: at RCOL 60 that is the first 8 of each row's 10 bytes.
    if (frame.L_PAN.size() < 4) return "";
    frame.RROW = number_in(std::string_view(frame.L_PAN).substr(0, 2));
    frame.RCOL = number_in(std::string_view(frame.L_PAN).substr(2, 2));
    // L_PAN keeps all 3 x 5 cells; only those inside the grid were covered.
    const std::string_view cells = std::string_view(frame.L_PAN).substr(4);
    const auto width = static_cast<std::size_t>(last_col(frame.RCOL) - frame.RCOL + 1);
    for (int r = frame.RROW; r <= last_row(frame.RROW); ++r) {
        const auto from = static_cast<std::size_t>(r - frame.RROW) * 2 * kWidth;
        // Stops when L_PAN holds fewer rows of cells than the frame spans.
        if (from >= cells.size()) break;
        con.RESTSCREEN(r, frame.RCOL, r, last_col(frame.RCOL), cells.substr(from, 2 * width));
    }
    return "";
}

void draw_selection_frame(Console& con, const SelectionFrame& frame, std::string_view colour) {
    con.SETCOLOR(colour);
    const std::string_view f = frames::kSingle;  // top left, top, top right, right, ...
    const int top = frame.RROW, left = frame.RCOL;
    const int bottom = top + kHeight - 1, right = left + kWidth - 1;
    for (int r = top; r <= last_row(top); ++r)
        for (int c = left; c <= last_col(left); ++c) {
            // Inner cells keep ch at 0 and are skipped, so the samples inside show through; when
            // clipped, the bottom or right edge is never reached.
            char ch = 0;
            if (r == top)
                ch = c == left ? f[0] : c == right ? f[2] : f[1];
            else if (r == bottom)
                ch = c == left ? f[6] : c == right ? f[4] : f[5];
            else if (c == left)
                ch = f[7];
            else if (c == right)
                ch = f[3];
            if (ch != 0) con.say(r, c, std::string(1, ch));
        }
    con.SETCOLOR("");
}

void place_selection_frame(Console& con, SelectionFrame& frame, int attribute,
                           std::string_view colour) {
    PUTBACKPAN(con, frame);
    // Example: attribute 0xCE loses its blink bit and becomes 78, so RROW = 78 / 16 + 1 = 5 and
    // RCOL = 78 % 16 * 4 = 56, and attribute() gives back 4 * 16 + 14 = 78.
    const int a = attribute & 0x7f;
    frame.RROW = a / 16 + 1;
    frame.RCOL = a % 16 * kStep;
    frame.keep_cells_under(con);
    draw_selection_frame(con, frame, colour);
}

void CTRLRT(Runtime& rt, SelectionFrame& frame) {
    frame.move(rt, [](int&, int& col) { col = col == kLastCol ? 0 : col + kStep; });
}

void CTRLLT(Runtime& rt, SelectionFrame& frame) {
    frame.move(rt, [](int&, int& col) { col = col > 0 ? col - kStep : kLastCol; });
}

void CTRLDN(Runtime& rt, SelectionFrame& frame) {
    frame.move(rt, [](int& row, int&) { row = row == kLastRow ? 1 : row + 1; });
}

void CTRLUP(Runtime& rt, SelectionFrame& frame) {
    frame.move(rt, [](int& row, int&) { row = row == 1 ? kLastRow : row - 1; });
}

bool move_selection_frame(Runtime& rt, SelectionFrame& frame, int key) {
    static constexpr struct {
        int key;
        void (*move)(Runtime&, SelectionFrame&);
    } kMoves[] = {
        {key::kRight, CTRLRT}, {key::kLeft, CTRLLT}, {key::kDown, CTRLDN}, {key::kUp, CTRLUP}};
    // The first entry whose key matches runs its move.
    for (const auto& m : kMoves) {
        if (m.key != key) continue;
        m.move(rt, frame);
        return true;
    }
    return false;
}

}  // namespace tipsmith
