#include "platform/console/terminal_colours.h"

namespace tipsmith {
namespace {

constexpr short kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kWhiteOnBlack = 7;  // foreground 7 on background 0

// Pair numbers follow fg + fg_count * bg, except that white on black takes
// pair 0 (the one pair a terminal may not let us define) and black on black
// takes its number.
int swap_white_on_black(int index) {
    return index == kWhiteOnBlack ? 0 : index == 0 ? kWhiteOnBlack : index;
}

int fg_count(ColourDepth depth) {
    return depth == ColourDepth::Sixteen ? 16 : 8;
}

}  // namespace

short ansi_colour(int pc_colour, ColourDepth depth) {
    short base = kAnsiOfPc[pc_colour & 7];
    return depth == ColourDepth::Sixteen && (pc_colour & 8) ? base + 8 : base;
}

CellStyle cell_style(std::uint8_t attr, ColourDepth depth) {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    CellStyle s;
    s.blink = (attr & 0x80) != 0;
    if (depth == ColourDepth::Mono) {
        // As a monochrome adapter shows colour attributes: any background is
        // inverse, blue on black underlines.
        s.reverse = bg != 0;
        s.underline = bg == 0 && (fg & 7) == 1;
        s.bold = (fg & 8) != 0;
        return s;
    }
    if (depth == ColourDepth::Eight) {
        s.bold = (fg & 8) != 0;
        fg &= 7;
    }
    s.pair = static_cast<short>(swap_white_on_black(fg + fg_count(depth) * bg));
    return s;
}

int pair_count(ColourDepth depth) {
    return depth == ColourDepth::Mono ? 0 : fg_count(depth) * 8;
}

PairColours pair_colours(int pair, ColourDepth depth) {
    int index = swap_white_on_black(pair);
    int n = fg_count(depth);
    return {ansi_colour(index % n, depth), ansi_colour(index / n, depth)};
}

}  // namespace tipsmith
