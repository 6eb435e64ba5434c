#pragma once
// A colour of a screen and its stand-in on a monochrome display, picked by
// the run's MONO setting, so a screen names both in one place:
//
//   constexpr ColourPair kStatus{"W+/BG", "W/N"};
//   con.SETCOLOR(kStatus.pick(rt));
#include <string_view>

#include "runtime/runtime.h"

namespace tipsmith {

template <class T>
struct ByDisplay {
    T colour;  // on a colour display
    T mono;    // under MONO

    constexpr const T& pick(bool MONO) const { return MONO ? mono : colour; }
    const T& pick(const Runtime& rt) const { return pick(rt.settings.MONO); }
};

// Colour specs ("W+/BG").
using ColourPair = ByDisplay<std::string_view>;

// A foreground and background code (0 to 15, 0 to 7), as CHGATTR takes them.
struct FgBg {
    int fg = 7;
    int bg = 0;
};
using FgBgPair = ByDisplay<FgBg>;

}  // namespace tipsmith
