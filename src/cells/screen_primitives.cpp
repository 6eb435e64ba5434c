#include "cells/screen_primitives.h"

#include <algorithm>
#include <array>

#include "cells/whole_number.h"

namespace tipsmith {

void CHGATTR(Console& con, double top, double left, double bottom, double right, double fg,
             double bg) {
    const std::array<double, 6> args{top, left, bottom, right, fg, bg};
    const std::array<int, 6> limits{kRows - 1, kCols - 1, kRows - 1, kCols - 1, 15, 7};
    std::array<int, 6> v{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        v[i] = static_cast<int>(static_cast<std::uint64_t>(whole_number(args[i])) & 0xFF);
        if (v[i] > limits[i]) return;
    }
    if (v[0] > v[2] || v[1] > v[3]) return;
    con.recolour(v[0], v[1], v[2], v[3], static_cast<std::uint8_t>(v[5] * 16 + v[4]));
}

void SCROLL(Console& con, double top, double left, double bottom, double right, double lines) {
    const auto t = whole_number(top), l = whole_number(left);
    const auto b = whole_number(bottom), r = whole_number(right);
    if (b < t || r < l) return;
    if (t < 0 || l < 0 || b > kRows - 1 || r > kCols - 1) return;
    // More lines than the rectangle has rows blanks it, like a full scroll.
    const auto n = std::clamp<std::int64_t>(whole_number(lines), -kRows, kRows);
    con.scroll(static_cast<int>(t), static_cast<int>(l), static_cast<int>(b), static_cast<int>(r),
               static_cast<int>(n));
}

bool CURSON(Console& con, std::optional<bool> flag) {
    const bool before = con.cursor_setting();
    if (flag) con.store_cursor_setting(*flag);
    return before;
}

}  // namespace tipsmith
