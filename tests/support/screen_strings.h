#pragma once
// Expected screen text built the way the screens draw it: a field padded to
// its width, a glyph repeated, a frame rule (glyphs are UTF-8 strings, as the
// screen's rows are read back as text); and a key held down.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith::testing {

// `s` cut or filled with `fill` to `n` bytes.
inline std::string padded(std::string s, std::size_t n, char fill = ' ') {
    s.resize(n, fill);
    return s;
}

// `glyph` written `n` times.
inline std::string repeat(std::string_view glyph, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += glyph;
    return s;
}

// A key script: `key` pressed `n` times.
inline std::vector<int> repeat(int key, int n) {
    return std::vector<int>(static_cast<std::size_t>(n), key);
}

// A frame's rule: `left`, then `fill` `inner` times, then `right`.
inline std::string rule(std::string_view left, std::string_view fill, std::string_view right,
                        int inner) {
    return std::string(left) + repeat(fill, inner) + std::string(right);
}

}  // namespace tipsmith::testing
