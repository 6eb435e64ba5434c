/*
 * Thin range-checking wrappers over Console::recolour and Console::scroll_rect, plus a way to read
 * and store the cursor setting. Any argument out of range ends the call without touching the
 * screen.
 */
#include "cells/screen_primitives.h"

#include <algorithm>
#include <array>

namespace tipsmith {

void CHGATTR(Console& con, int top, int left, int bottom, int right, int fg, int bg) {
    const std::array<int, 6> args{top, left, bottom, right, fg, bg};
    const std::array<int, 6> limits{kRows - 1, kCols - 1, kRows - 1, kCols - 1, 15, 7};
    std::array<int, 6> v{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Only the low byte of each argument is kept, read as unsigned: -1 becomes 255 and is
        // refused, while 256 becomes 0.
        v[i] = static_cast<int>(static_cast<unsigned>(args[i]) & 0xFF);
        if (v[i] > limits[i]) return;
    }
    if (v[0] > v[2] || v[1] > v[3]) return;
    // bg is at most 7, so bit 7, the blink bit, is never set. fg 15 with bg 1 gives attribute 31.
    con.recolour(v[0], v[1], v[2], v[3], static_cast<std::uint8_t>(v[5] * 16 + v[4]));
}

void SCROLL(Console& con, int top, int left, int bottom, int right, int lines) {
    if (bottom < top || right < left) return;
    if (top < 0 || left < 0 || bottom > kRows - 1 || right > kCols - 1) return;
    // More lines than the rectangle has rows blanks it, like a full scroll.
    con.scroll_rect(top, left, bottom, right, std::clamp(lines, -kRows, kRows));
}

bool CURSON(Console& con, std::optional<bool> flag) {
    const bool before = con.cursor_setting();
    // The setting is only stored here; the cursor itself is not shown or hidden now.
    if (flag) con.store_cursor_setting(*flag);
    return before;
}

}  // namespace tipsmith
