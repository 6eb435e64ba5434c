#pragma once
// The 80 x 25 screen model: every cell a code page 437 character and an
// attribute byte (bits 0-3 foreground, 4-6 background, 7 blink).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tipsmith {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 7;
    // Spelt out, not defaulted: the public headers compile in C++17 hosts.
    bool operator==(const Cell& o) const { return ch == o.ch && attr == o.attr; }
    bool operator!=(const Cell& o) const { return !(*this == o); }
};

struct Screen {
    std::array<std::array<Cell, kCols>, kRows> cells{};
    int cursor_row = 0;
    int cursor_col = 0;
    bool cursor_visible = true;

    Cell& at(int r, int c) { return cells[index(r)][index(c)]; }
    const Cell& at(int r, int c) const { return cells[index(r)][index(c)]; }
    static std::size_t index(int i) { return static_cast<std::size_t>(i); }
    static bool inside(int r, int c) { return r >= 0 && r < kRows && c >= 0 && c < kCols; }

    // Row r as UTF-8 text (code page 437 glyphs), for tests and dumps.
    std::string row_text(int r) const;
    // `len` cells of row r from column c as UTF-8 text.
    std::string text(int r, int c, int len) const;
    // All 25 rows, each ended by '\n'.
    std::string dump() const;
};

}  // namespace tipsmith
