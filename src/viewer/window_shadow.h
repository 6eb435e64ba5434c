#pragma once
// The shadow of the viewer's windows: the cells right of and below a window
// take attribute 8, characters kept, clipped at the screen's edges. The
// screen is recoloured in place rather than through a cell string, so a
// character or attribute 0 on the caller's screen does not cut it short.
#include "platform/console/console.h"

namespace tipsmith {

inline void window_shadow(Console& con, int T, int L, int B, int R) {
    constexpr std::uint8_t kShadow = 8;
    con.recolour(T + 1, R + 1, B, R + 2, kShadow);
    con.recolour(B + 1, L + 2, B + 1, R + 2, kShadow);
}

}  // namespace tipsmith
