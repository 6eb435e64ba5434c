#include "platform/console/terminal_colours.h"

namespace tipsmith {
namespace {

constexpr short kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kWhiteOnBlack = 7;  // foreground 7 on background 0

// With 16 colours, pair 1 + fg + 16 * bg: pair 0 stays the terminal's own
// default colours, so blank lines a scroll brings in need no painting. With
// 8 colours there are only 64 pairs (0-63): pair fg + 8 * bg, except that
// white on black takes pair 0 (painted white on black then) and black on
// black its number.
int swap_white_on_black(int index) {
    return index == kWhiteOnBlack ? 0 : index == 0 ? kWhiteOnBlack : index;
}

int fg_count(ColourDepth depth) {
    return depth == ColourDepth::Sixteen ? 16 : 8;
}

int pair_of_index(int index, ColourDepth depth) {
    return depth == ColourDepth::Sixteen ? index + 1 : swap_white_on_black(index);
}

int index_of_pair(int pair, ColourDepth depth) {
    return depth == ColourDepth::Sixteen ? pair - 1 : swap_white_on_black(pair);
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
    s.pair = static_cast<short>(pair_of_index(fg + fg_count(depth) * bg, depth));
    return s;
}

int pair_count(ColourDepth depth) {
    switch (depth) {
        case ColourDepth::Sixteen:
            return 16 * 8 + 1;
        case ColourDepth::Eight:
            return 8 * 8;
        default:
            return 0;
    }
}

PairColours pair_colours(int pair, ColourDepth depth) {
    int index = index_of_pair(pair, depth);
    int n = fg_count(depth);
    return {ansi_colour(index % n, depth), ansi_colour(index / n, depth)};
}

}  // namespace tipsmith
