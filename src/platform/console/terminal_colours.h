#pragma once
// How an attribute byte shows on a terminal with 16 or more colours, with 8,
// or with none. Colour numbers here are ANSI numbers (red 1, blue 4); the
// attribute byte counts in the PC order (blue 1, red 4).
#include <cstdint>

namespace tipsmith {

enum class ColourDepth { Mono, Eight, Sixteen };

struct CellStyle {
    short pair = 0;  // colour pair
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
};

struct PairColours {
    short fg;
    short bg;
};

// The ANSI number of a PC colour number (0-15).
short ansi_colour(int pc_colour, ColourDepth depth);
CellStyle cell_style(std::uint8_t attr, ColourDepth depth);
// Pairs 1 .. pair_count()-1 must be initialised with pair_colours(). Pair 0
// is the terminal's default colours with 16 colours (never used for a cell)
// and white on black with 8.
int pair_count(ColourDepth depth);
PairColours pair_colours(int pair, ColourDepth depth);

}  // namespace tipsmith
