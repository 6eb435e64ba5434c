#pragma once
// Screen grabbing, Alt-0 in the help viewer: the whole screen or a framed
// part of it stored with a description in the capture table
// (viewer/capture_table.h). The screen and the cursor are as before when it
// ends.
#include <string>

#include "runtime/runtime.h"
#include "screen_kit/screen_keys.h"

namespace tipsmith {

class Console;

// The entry from the viewer: the choice menu, then the area definition or
// the whole display.
void GRABSCREEN(Runtime& rt);
// Alt-0 inside the viewer: rt.GRABSCREEN when set, else GRABSCREEN.
void run_capture(Runtime& rt);

// The choice menu in a box on rows 10 to 14: 1 " Define part to Save ",
// 2 " Save entire display ", 0 Esc.
int G_AS(Runtime& rt);

// The area definition: a frame over the screen's border that the arrows
// narrow (from the opposite side) and 8, 4, 6, 2 widen, up to one position
// off the screen. Enter stores the cells strictly inside the frame and
// leaves (true); while the frame encloses no cell Enter only sounds a low
// tone. Esc leaves without storing (false).
bool G_DI(Runtime& rt);

// Asks for the description on rows 22 to 24 and stores the cells of rows
// T..B, columns L..R (as they were before it drew anything) as a capture;
// an empty description (or Esc) stores nothing.
void G_WF(Runtime& rt, int T, int L, int B, int R);

// The frame of G_DI. Edges stand at T, L, B, R (-1 and 25 or 80 off the
// screen, where nothing is drawn); T_S, L_S, B_S, R_S hold the real cells
// under each edge on the screen (a row of 80 or a column of 25 cells), the
// crossings included.
class GrabFrame {
  public:
    // The frame has one mode; its keys have no function-key legends.
    enum class Mode { kFrame };

    // Saves the border and draws the frame over it, in the colour in force.
    explicit GrabFrame(Console& con);
    GrabFrame(const GrabFrame&) = delete;
    GrabFrame& operator=(const GrabFrame&) = delete;

    // Moves an edge for one of Right, Left, Down, Up, '6', '4', '2', '8';
    // false (nothing changed) for other keys and moves that would bring two
    // edges together.
    bool move(int key);
    // The move keys, a row each; G_DI adds its own keys to these rows.
    const ScreenKeys<Mode>& keys() const { return keys_; }
    // Whether the frame encloses at least one cell.
    bool encloses() const { return B - T > 1 && R - L > 1; }

    // The edges and the cells under them, for tests to read.
    struct View {
        const int &T, &L, &B, &R;
        const std::string &T_S, &L_S, &B_S, &R_S;
    };
    View view() const { return {T, L, B, R, T_S, L_S, B_S, R_S}; }
    // The cells inside the frame, as T, L, B, R.
    int inner_top() const { return T + 1; }
    int inner_left() const { return L + 1; }
    int inner_bottom() const { return B - 1; }
    int inner_right() const { return R - 1; }

  private:
    int T = 0, L = 0, B = 24, R = 79;
    std::string T_S, L_S, B_S, R_S;
    bool moved_ = false;  // whether the last key moved an edge

    ScreenKeys<Mode> key_table();
    // One edge one step, unless that brings two edges together or takes the
    // edge further than one position off the screen.
    void step_column(int& edge, std::string& saved, int to);
    void step_row(int& edge, std::string& saved, int to);
    void move_column(int& edge, std::string& saved, int to);
    void move_row(int& edge, std::string& saved, int to);
    void put(int row, int col, char ch);
    void draw_column(int col);
    void draw_row(int row);

    Console& con_;
    ScreenKeys<Mode> keys_;
};

}  // namespace tipsmith
