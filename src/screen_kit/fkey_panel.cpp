/*
 * Builds and shows function-key legends kept as character values. fkey_legend puts the row and
 * column, as four digits, in front of the cell string that BUILDFKLAB makes, which pairs each
 * character with an attribute byte. PLACEFK reads the position back and then either restores the
 * stored cells on the screen or greys the characters already there. PLACEFK takes the label's
 * width from the legend's length, so the string must keep two bytes per column.
 */
#include "screen_kit/fkey_panel.h"

#include <algorithm>
#include <cctype>

#include "cells/screen_primitives.h"

namespace tipsmith {

namespace {

constexpr std::size_t kPositionDigits = 4;

// Two decimal digits (a blank counts as 0, as a number read from text does);
// -1 when they are not.
int two_digits(std::string_view s) {
    // Only the first two characters are read: " 5" gives 5, and "1a" gives -1.
    int n = 0;
    for (char c : s.substr(0, 2)) {
        if (c == ' ') c = '0';
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

void append_cells(std::string& out, std::string_view text, char attr) {
    for (char c : text) {
        out += c;
        out += attr;
    }
}

}  // namespace

std::string BUILDFKLAB(std::string_view NAME, char COLOR, std::string_view TITLE) {
    std::string cells;
    cells.reserve(2 * (NAME.size() + TITLE.size()));
    append_cells(cells, NAME, COLOR);
    append_cells(cells, TITLE, static_cast<char>(kFkeyTitleAttr));
    return cells;
}

std::string fkey_legend(int row, int col, std::string_view name, std::uint8_t colour,
                        std::string_view title) {
    auto digits = [](int n) {
        // Only the last two decimal digits are kept, so row 123 is written as "23".
        return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
    };
    return digits(row) + digits(col) + BUILDFKLAB(name, static_cast<char>(colour), title);
}

std::string PLACEFK(Console& con, std::string_view WHAT, bool HIDE) {
    if (WHAT.size() < kPositionDigits) return "";
    const int FKROW = two_digits(WHAT.substr(0, 2));
    const int FKCOL = two_digits(WHAT.substr(2, 2));
    if (FKROW < 0 || FKCOL < 0) return "";
    // For example, "2301" followed by six cell bytes is ten characters long, giving (10 - 4) / 2 =
    // 3 columns. An odd last byte is ignored.
    const int width = static_cast<int>((WHAT.size() - kPositionDigits) / 2);
    if (width == 0) return "";
    // A label running past the right edge is cut off at column kCols - 1.
    const int last = std::min(FKCOL + width - 1, kCols - 1);
    if (HIDE)
        CHGATTR(con, FKROW, FKCOL, FKROW, last, kFkeyGreyAttr & 0x0f, kFkeyGreyAttr >> 4);
    else
        con.RESTSCREEN(FKROW, FKCOL, FKROW, last, WHAT.substr(kPositionDigits));
    return "";
}

}  // namespace tipsmith
