#include "screen_kit/selection_frame.h"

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
constexpr int kStep = 4;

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
    if (frame.L_PAN.size() < 4) return "";
    frame.RROW = number_in(std::string_view(frame.L_PAN).substr(0, 2));
    frame.RCOL = number_in(std::string_view(frame.L_PAN).substr(2, 2));
    con.RESTSCREEN(frame.RROW, frame.RCOL, frame.RROW + kHeight - 1, frame.RCOL + kWidth - 1,
                   std::string_view(frame.L_PAN).substr(4));
    return "";
}

void draw_selection_frame(Console& con, const SelectionFrame& frame, std::string_view colour) {
    con.SETCOLOR(colour);
    con.box(frame.RROW, frame.RCOL, frame.RROW + kHeight - 1, frame.RCOL + kWidth - 1,
            frames::kSingle);
    con.SETCOLOR("");
}

void place_selection_frame(Console& con, SelectionFrame& frame, int attribute,
                           std::string_view colour) {
    PUTBACKPAN(con, frame);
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
    for (const auto& m : kMoves) {
        if (m.key != key) continue;
        m.move(rt, frame);
        return true;
    }
    return false;
}

}  // namespace tipsmith
