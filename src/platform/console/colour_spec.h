#pragma once
// Colour specs: up to five comma-separated foreground/background pairs
// (standard, enhanced, border, background, unselected) such as "W+/BG".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tipsmith {

struct ColourSet {
    enum Slot { kStandard = 0, kEnhanced, kBorder, kBackground, kUnselected };
    std::array<std::uint8_t, 5> attr{0x07, 0x70, 0x00, 0x00, 0x70};

    std::uint8_t standard() const { return attr[kStandard]; }
    std::uint8_t enhanced() const { return attr[kEnhanced]; }
    std::uint8_t unselected() const { return attr[kUnselected]; }
    // Spelt out, not defaulted: the public headers compile in C++17 hosts.
    bool operator==(const ColourSet& o) const { return attr == o.attr; }
    bool operator!=(const ColourSet& o) const { return !(*this == o); }
};

// The colours in force after `spec` is applied to `current`. An empty or
// missing pair keeps its colour, a missing fifth pair takes the second, and
// the empty spec gives the defaults (W/N, N/W, N, N, N/W).
ColourSet apply_colour_spec(const ColourSet& current, std::string_view spec);

// One pair ("GR+/B", "W*/N", "N/W*") as an attribute byte.
std::uint8_t parse_colour_pair(std::string_view pair);

// The spec of one attribute byte as a pair, e.g. 0x1F -> "W+/B", 0x8E -> "GR+*/N".
std::string colour_pair(std::uint8_t attr);

// The spec that restores a whole colour set.
std::string colour_spec(const ColourSet& set);

}  // namespace tipsmith
