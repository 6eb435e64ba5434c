#pragma once
// The colour-code grid: all 128 attributes without blink, each shown as its
// own number in its own colours (rows 2 to 9: background b on row b + 2,
// foreground f in columns 4f to 4f + 3), under a title row (row 1), with the
// selection frame marking the chosen cell. Both colour screens choose their
// attributes here.
//
// The drawn grid is kept in COLPAD.HLP in the current directory (a memory
// file holding RAINBOW, the 576 cells of rows 1 to 9, columns 0 to 63), so
// later calls copy it back to the screen in one piece.
#include <string_view>

#include "runtime/runtime.h"
#include "screen_kit/selection_frame.h"

namespace tipsmith {

// The grid's place on the screen.
constexpr int kGridTop = 1;
constexpr int kGridBottom = 9;
constexpr int kGridLeft = 0;
constexpr int kGridRight = 63;
// The cache file and the length of its RAINBOW.
constexpr std::string_view kColpadFile = "COLPAD.HLP";
constexpr std::size_t kRainbowBytes = 2 * 9 * 64;

// Draws the grid: from COLPAD.HLP when it holds a RAINBOW of 1152 bytes,
// otherwise number by number, after which the cache is written (a cache that
// cannot be written leaves the grid on the screen all the same; the next
// call draws it again). A cache that is missing, damaged, not a memory file
// or without such a RAINBOW is never an error. Leaves the colour "GR+/B"
// ("W/N" under MONO) set.
void MAKERAINBO(Runtime& rt);

// Puts the frame on the help-body attribute HELP_ATTR[6], flashing (W+*/N,
// on a monochrome display too). The blink bit is dropped, so a hand-made
// palette with a slot-6 attribute above 127 still puts the frame on the grid.
void DEFAULTCOL(Runtime& rt, SelectionFrame& frame);

// Puts the frame on the attribute of the colour editor's pointer cell, the
// byte of M_LINE at position POS + 1 counted from 1 (0 when M_LINE is
// shorter), with the blink bit dropped; steady (W/N; W+/N under MONO).
void COLATCURS(Runtime& rt, SelectionFrame& frame, std::string_view M_LINE, int POS);

}  // namespace tipsmith
