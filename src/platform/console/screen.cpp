/*
 * Renders screen cells as UTF-8 through the code page 437 table, as one row, a span of a row, or
 * the whole screen.
 */
#include "platform/console/screen.h"

#include "platform/console/cp437.h"

namespace tipsmith {

std::string Screen::row_text(int r) const {
    std::string out;
    for (const Cell& c : cells[r]) cp437::append_utf8(out, c.ch);
    return out;
}

std::string Screen::text(int r, int c, int len) const {
    std::string out;
    // A span running past the last column is cut short, not wrapped onto the next row.
    for (int i = c; i < c + len && i < kCols; ++i) cp437::append_utf8(out, cells[r][i].ch);
    return out;
}

std::string Screen::dump() const {
    std::string out;
    for (int r = 0; r < kRows; ++r) out += row_text(r) + "\n";
    return out;
}

}  // namespace tipsmith
