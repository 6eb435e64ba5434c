#pragma once
// The selection frame: a 3 x 5 single-line frame that moves over the
// colour-code grid (8 rows x 16 columns of samples, rows 2 to 9) with
// wrap-around, keeping the cells under it so that they come back when it
// moves. Its position stands for an attribute: background RROW - 1,
// foreground RCOL / 4.
//
// The editor that uses the frame owns a SelectionFrame (its RROW, RCOL and
// L_PAN); these procedures read and write it. Between moves exactly one
// frame is on the screen and L_PAN holds the cells under it.
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "runtime/runtime.h"

namespace tipsmith {

// The frame while the user chooses in the grid, and while the grid is not
// active (a single-line frame, frames::kSingle).
constexpr std::string_view kFrameFlashing = "W+*/N";
constexpr std::string_view kFrameSteady = "W/N";

// The frame's place and the cells under it; only the procedures below move
// it, so that L_PAN always holds what the frame covers.
class SelectionFrame {
  public:
    // The attribute the position stands for: (RROW - 1) * 16 + RCOL / 4.
    int attribute() const { return (RROW - 1) * 16 + RCOL / 4; }

    // The position and the saved cells, for tests to read.
    struct View {
        const int &RROW, &RCOL;
        const std::string& L_PAN;
    };
    View view() const { return {RROW, RCOL, L_PAN}; }

  private:
    friend std::string PUTBACKPAN(Console&, SelectionFrame&);
    friend void place_selection_frame(Console&, SelectionFrame&, int, std::string_view);
    friend void draw_selection_frame(Console&, const SelectionFrame&, std::string_view);
    friend void CTRLRT(Runtime&, SelectionFrame&);
    friend void CTRLLT(Runtime&, SelectionFrame&);
    friend void CTRLDN(Runtime&, SelectionFrame&);
    friend void CTRLUP(Runtime&, SelectionFrame&);

    // L_PAN from the screen at the frame's position.
    void keep_cells_under(Console& con);
    // Puts the cells back, lets `change` move RROW and RCOL, then keeps the
    // cells under the new place and draws the frame there.
    template <class Change>
    void move(Runtime& rt, Change change);

    int RROW = 1;       // top row, 1 to 8
    int RCOL = 0;       // left column, 0 to 60 in steps of 4
    std::string L_PAN;  // STR(RROW, 2) + STR(RCOL, 2) + the 3 x 5 cells under the frame;
                        // empty before the frame is first drawn
};

// Reads RROW and RCOL back from L_PAN and puts the saved cells back, which
// removes the frame. Nothing happens while L_PAN is empty. Returns "".
std::string PUTBACKPAN(Console& con, SelectionFrame& frame);

// Puts the frame on attribute `attribute` (0 to 127; the blink bit and
// anything above are dropped): the old frame removed, RROW and RCOL set from
// the attribute, L_PAN filled from the screen, the frame drawn in `colour`,
// then the console's default colours set.
void place_selection_frame(Console& con, SelectionFrame& frame, int attribute,
                           std::string_view colour);

// The frame and the cells it puts back stop at the grid's last row (9) and
// column (63): at the bottom row or the rightmost column it is drawn open on
// that side, while L_PAN keeps all 3 x 5 cells.

// Draws the frame again where it stands, in `colour` (kFrameFlashing or
// kFrameSteady), then sets the console's default colours. L_PAN is kept.
void draw_selection_frame(Console& con, const SelectionFrame& frame, std::string_view colour);

// One move of the frame, with wrap-around at the grid's edges: right from
// column 60 to 0, left from 0 to 60, down from row 8 to 1, up from 1 to 8.
// The frame is drawn flashing (W+*/N; W/N under MONO), then the console's
// default colours are set.
void CTRLRT(Runtime& rt, SelectionFrame& frame);
void CTRLLT(Runtime& rt, SelectionFrame& frame);
void CTRLDN(Runtime& rt, SelectionFrame& frame);
void CTRLUP(Runtime& rt, SelectionFrame& frame);

// The move for an arrow key (4 Right, 19 Left, 24 Down, 5 Up); false, with
// nothing done, for any other key.
bool move_selection_frame(Runtime& rt, SelectionFrame& frame, int key);

}  // namespace tipsmith
