/*
 * Converts between colour spec text and attribute bytes. parse_colour_pair reads one "fg/bg" pair:
 * colour letters are ORed into each half, '+' sets bit 3 and '*' sets bit 7. apply_colour_spec
 * splits a spec at commas and updates up to five slots of a ColourSet. colour_pair and colour_spec
 * turn bytes back into text.
 */
#include "platform/console/colour_spec.h"

#include <cctype>
#include <vector>

namespace tipsmith {
namespace {

// Colour letters add up: N 0, B 1, G 2, R 4, W 7.
int colour_value(std::string_view letters, bool& bright, bool& blink) {
    // Letters are ORed, so repeats add nothing and W absorbs the rest: "BG" gives 3, "GR" 6, "WB"
    // 7.
    int value = 0;
    for (char c : letters) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
            case 'B':
                value |= 1;
                break;
            case 'G':
                value |= 2;
                break;
            case 'R':
                value |= 4;
                break;
            case 'W':
                value |= 7;
                break;
            case '+':
                bright = true;
                break;
            case '*':
                blink = true;
                break;
            default:
                break;  // N, blanks and anything else add nothing
        }
    }
    return value;
}

std::vector<std::string_view> split_pairs(std::string_view spec) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        // Always yields at least one piece: "" gives one empty piece, and "a,,b" gives three with
        // an empty middle.
        auto comma = spec.find(',', start);
        out.push_back(
            spec.substr(start, comma == std::string_view::npos ? spec.npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

bool blank(std::string_view s) {
    for (char c : s)
        if (c != ' ') return false;
    return true;
}

}  // namespace

std::uint8_t parse_colour_pair(std::string_view pair) {
    // A '+' after the slash lands in `unused`, so it has no effect, while '*' on either side sets
    // blink. Example: "W+/R" gives fg 7, bright and bg 4, so 0x40|0x08|7 = 79.
    bool bright = false, blink = false, unused = false;
    auto slash = pair.find('/');
    int fg = colour_value(pair.substr(0, slash), bright, blink);
    int bg =
        slash == std::string_view::npos ? 0 : colour_value(pair.substr(slash + 1), unused, blink);
    return static_cast<std::uint8_t>((blink ? 0x80 : 0) | (bg & 7) << 4 | (fg & 7) |
                                     (bright ? 8 : 0));
}

ColourSet apply_colour_spec(const ColourSet& current, std::string_view spec) {
    // An all-blank spec, "" included, resets every slot to a default ColourSet.
    if (blank(spec)) return ColourSet{};
    ColourSet out = current;
    auto pairs = split_pairs(spec);
    for (std::size_t i = 0; i < 5; ++i) {
        if (i < pairs.size()) {
            // A blank pair, as in "W/N,,R/W", leaves that slot as it was.
            if (!blank(pairs[i])) out.attr[i] = parse_colour_pair(pairs[i]);
        } else if (i == ColourSet::kUnselected) {
            // Slots past the given pairs keep their values, except kUnselected, which copies
            // kEnhanced as out holds it at that point.
            out.attr[i] = out.attr[ColourSet::kEnhanced];
        }
    }
    return out;
}

std::string colour_pair(std::uint8_t attr) {
    static const char* kNames[8] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};
    // Bits 0–2 give the foreground, 3 bright, 4–6 background and 7 blink: 79 gives "W+/R".
    std::string s = kNames[attr & 7];
    if (attr & 8) s += '+';
    if (attr & 0x80) s += '*';
    s += '/';
    s += kNames[(attr >> 4) & 7];
    return s;
}

std::string colour_spec(const ColourSet& set) {
    std::string s;
    for (std::size_t i = 0; i < set.attr.size(); ++i) {
        if (i) s += ',';
        s += colour_pair(set.attr[i]);
    }
    return s;
}

}  // namespace tipsmith
