#pragma once
// A capture placed as a panel over the colour editor's screen: its rows as
// cell strings (BH_SAVE), its screen position, and the row or column line
// that marks where a row or column goes in or out. The changes serve one
// insertion only; the capture table is never written from here.
//
// The panel always stays whole on the screen: it moves only within rows 0
// to 24 and columns 0 to 79, and a row or column is inserted only while
// there is room for it below or to the right (move the panel up or left to
// make room), so what is inserted is what the developer sees.
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith {

class Panel {
  public:
    // The panel of a capture of `depth` x `width` cells at its starting place:
    // top row 0, column 1 (column 0 when it is 80 wide). `cells` holds the
    // capture row by row; cells it lacks are blanks in attribute 7.
    static Panel place(int depth, int width, std::string_view cells);

    // BINFILE: the rows joined.
    std::string BINFILE() const;
    // A panel without cells (a capture that framed none) has no lines.
    bool empty() const;
    bool line_shown() const { return H > 0 || V > 0; }

    // The cell at screen row `row`, column `col` (on the panel) as its
    // character and attribute bytes; set_cell replaces both.
    std::string_view cell(int row, int col) const;
    void set_cell(int row, int col, char ch, char attr);

    // Moves without a line shown; false when the edge is reached.
    bool move(int drow, int dcol);
    // Alt-H / Alt-V: the line in the middle of the panel (none when that
    // middle is row or column 0); the other line is hidden.
    void show_row_line();
    void show_column_line();
    void hide_lines() { H = V = 0; }
    // The line one step, within the panel; onto row or column 0 it is gone.
    void move_row_line(int step);
    void move_column_line(int step);

    // Keeps the middle `width` columns (all of them when the panel is not
    // wider) and puts the panel's left edge on column `left`, lines hidden;
    // `left` + the width kept must stay within the screen.
    void fit(int left, int width);

    // Ins and Del on the line shown; false when nothing changed.
    bool insert_row();
    bool delete_row();
    bool insert_column();
    bool delete_column();

    // The panel as it stands, for drawing and for tests to read.
    struct View {
        const int &DEPTH, &WIDTH;
        const std::vector<std::string>& BH_SAVE;
        const int &BT, &BL, &BB, &BR;
        const int &H, &V;
    };
    View view() const { return {DEPTH, WIDTH, BH_SAVE, BT, BL, BB, BR, H, V}; }

  private:
    std::size_t cell_offset(int col) const;

    int DEPTH = 0;
    int WIDTH = 0;
    std::vector<std::string> BH_SAVE;  // DEPTH rows of WIDTH cells each
    int BT = 0, BL = 1, BB = -1, BR = 0;
    int H = 0;  // screen row of the row line, 0 for none
    int V = 0;  // screen column of the column line, 0 for none
};

}  // namespace tipsmith
