/*
 * Keeps a captured panel as one cell string per row, its screen rectangle BT..BB by BL..BR, and at
 * most one row line H or column line V, where 0 means that no line is shown. Every edit changes
 * the strings and the rectangle together, so BH_SAVE holds BB-BT+1 rows of 2*(BR-BL+1) bytes each.
 * Edits that would push the rectangle past row 24 or column 79 are refused.
 */
#include "capture/panel.h"

#include <algorithm>

#include "help_database/cell_ops.h"

namespace tipsmith {

namespace {

constexpr int kLastRow = 24;
constexpr int kLastCol = 79;

// A copy of `row` passed through blank_characters; insert_row builds its new row from it.
std::string blanked(std::string row) {
    blank_characters(row);
    return row;
}

}  // namespace

Panel Panel::place(int depth, int width, std::string_view cells) {
    Panel p;
    p.DEPTH = std::clamp(depth, 0, kLastRow + 1);
    p.WIDTH = std::clamp(width, 0, kLastCol + 1);
    const std::size_t row_bytes = 2 * static_cast<std::size_t>(p.WIDTH);
    for (int r = 0; r < p.DEPTH; ++r) {
        const std::size_t at = r * row_bytes;
        // Missing bytes are filled in pairs as blanks in attribute 7. For example, width 3 gives 6
        // bytes per row, and a row that gets only 4 bytes has ' ' added at byte 4 and 7 at byte 5.
        std::string row(at < cells.size() ? cells.substr(at, row_bytes) : std::string_view{});
        while (row.size() < row_bytes) row += row.size() % 2 == 0 ? ' ' : '\x07';
        p.BH_SAVE.push_back(std::move(row));
    }
    p.BT = 0;
    // An 80-wide panel has to start at column 0 to fit on the screen. Any narrower panel starts at
    // column 1, so width 10 spans columns 1 to 10.
    p.BL = p.WIDTH == kLastCol + 1 ? 0 : 1;
    p.BB = p.DEPTH - 1;
    p.BR = p.WIDTH == kLastCol + 1 ? kLastCol : p.WIDTH;
    return p;
}

std::string Panel::BINFILE() const {
    std::string all;
    for (const std::string& row : BH_SAVE) all += row;
    return all;
}

bool Panel::move(int drow, int dcol) {
    // The move is refused whole if any edge would leave the screen; the panel is never moved part
    // of the way.
    if (BT + drow < 0 || BB + drow > kLastRow || BL + dcol < 0 || BR + dcol > kLastCol)
        return false;
    BT += drow, BB += drow, BL += dcol, BR += dcol;
    return true;
}

void Panel::fit(int left, int width) {
    const int keep = std::clamp(width, 0, WIDTH);
    // The columns dropped are split evenly between the two sides, and an odd one is dropped on the
    // right. Going from width 10 to 6 skips 2 and keeps columns 2 to 7. Going from 10 to 7 skips 1
    // and keeps columns 1 to 7.
    const auto skip = static_cast<std::size_t>(WIDTH - keep) / 2;
    for (std::string& row : BH_SAVE) row = row.substr(2 * skip, 2 * static_cast<std::size_t>(keep));
    WIDTH = keep;
    BL = left;
    BR = BL + WIDTH - 1;
    H = V = 0;
}

bool Panel::empty() const {
    return DEPTH < 1 || WIDTH < 1;
}

void Panel::show_row_line() {
    V = 0;
    // The line goes on the middle row: BT 0 and BB 4 give H 2. When the middle row is 0, as with
    // BT 0 and BB 1, the line is hidden.
    H = empty() ? 0 : BT + (BB - BT) / 2;
}

void Panel::show_column_line() {
    H = 0;
    V = empty() ? 0 : BL + (BR - BL) / 2;
}

void Panel::move_row_line(int step) {
    // A hidden line stays hidden. Clamping the line onto row BT = 0 also hides it.
    if (H > 0) H = std::clamp(H + step, BT, BB);
}

void Panel::move_column_line(int step) {
    if (V > 0) V = std::clamp(V + step, BL, BR);
}

bool Panel::insert_row() {
    if (H <= 0 || BB >= kLastRow) return false;
    const auto at = static_cast<std::size_t>(H - BT);
    // The new row is added at the line's row, so the row that was there moves down one. It is
    // built from the row above, or from the first row when the line is on the top row. There must
    // be room below, so BB must be under 24.
    BH_SAVE.insert(BH_SAVE.begin() + static_cast<long>(at), blanked(BH_SAVE[at == 0 ? 0 : at - 1]));
    ++DEPTH, ++BB;
    return true;
}

bool Panel::delete_row() {
    // The top row can never be deleted, so the panel keeps at least one row. If the line was on
    // the old bottom row, it moves up onto the new one.
    if (H <= BT || H > BB) return false;
    BH_SAVE.erase(BH_SAVE.begin() + (H - BT));
    --DEPTH, --BB;
    if (BB == BT || H > BB) H = BB;
    return true;
}

// The byte of column `col`'s cell in a row of BH_SAVE.
std::size_t Panel::cell_offset(int col) const {
    // Each cell takes two bytes, counted from the left edge: with BL 1, column 4 starts at byte 6.
    return 2 * static_cast<std::size_t>(col - BL);
}

std::string_view Panel::cell(int row, int col) const {
    return std::string_view(BH_SAVE[static_cast<std::size_t>(row - BT)])
        .substr(cell_offset(col), 2);
}

void Panel::set_cell(int row, int col, char ch, char attr) {
    BH_SAVE[static_cast<std::size_t>(row - BT)].replace(cell_offset(col), 2, {ch, attr});
}

bool Panel::insert_column() {
    if (V <= 0 || BR >= kLastCol) return false;
    const std::size_t at = cell_offset(V);
    // A blank cell goes in front of the line's column and takes that cell's attribute. V is then
    // increased, so the line stays on the cell that moved right.
    for (std::string& row : BH_SAVE) row.insert(at, {' ', row[at + 1]});
    ++WIDTH, ++BR, ++V;
    return true;
}

bool Panel::delete_column() {
    // The leftmost column cannot be deleted. A line on the old right edge moves to the new one.
    if (V <= BL || V > BR) return false;
    const std::size_t at = cell_offset(V);
    for (std::string& row : BH_SAVE) row.erase(at, 2);
    --WIDTH, --BR;
    if (V > BR) V = BR;
    return true;
}

}  // namespace tipsmith
