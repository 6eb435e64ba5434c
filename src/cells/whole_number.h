#pragma once
// Numeric arguments of the screen primitives are taken as whole numbers with
// the fraction dropped. Values beyond any screen or string size are clamped so
// that later arithmetic cannot overflow; NaN counts as 0.
#include <cmath>
#include <cstdint>

namespace tipsmith {

inline std::int64_t whole_number(double x) {
    constexpr double kLimit = 1e15;
    if (std::isnan(x)) return 0;
    if (x > kLimit) return static_cast<std::int64_t>(kLimit);
    if (x < -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(std::trunc(x));
}

}  // namespace tipsmith
