/*
 * Draws the colour-code grid and places the selection frame on it. MAKERAINBO draws the grid
 * either from the screen image cached as RAINBOW in COLPAD.HLP or cell by cell, and caches a
 * freshly drawn grid. DEFAULTCOL and COLATCURS only move the frame onto a chosen attribute.
 */
#include "colours/colour_grid.h"

#include <string>

#include "platform/system_error.h"
#include "platform/tables/memory_file.h"
#include "platform/tables/number_text.h"
#include "screen_kit/colour_pair.h"

namespace tipsmith {

namespace {

constexpr std::string_view kRainbow = "RAINBOW";
constexpr std::string_view kTitle = " COLOUR CODES ";
constexpr int kTitleCol = 24;

constexpr ColourPair kTitleColour{"GR+/B", "W/N"};

// RAINBOW from the cache; "" when there is no usable one.
std::string cached_rainbow() {
    try {
        // An entry is used only if it is named RAINBOW, has type 'C' and is exactly kRainbowBytes
        // (1152) long; anything else gives "".
        for (const MemVar& v : restore_memory_file(kColpadFile))
            if (v.name == kRainbow && v.type == 'C' && v.text.size() == kRainbowBytes)
                return v.text;
    } catch (const SystemError&) {
        // Missing or damaged: the grid is drawn afresh.
    }
    return "";
}

void draw_numbers(Console& con) {
    for (int b = 0; b < 8; ++b)
        for (int f = 0; f < 16; ++f) {
            // For example, b = 1 and f = 14 give attribute 30, drawn as "  30" at row 3, column
            // 56, in colour 30 itself.
            const int attr = 16 * b + f;
            con.say(b + 2, 4 * f, STR(attr, 4), static_cast<std::uint8_t>(attr));
        }
}

}  // namespace

void MAKERAINBO(Runtime& rt) {
    ProcScope proc(rt, "MAKERAINBO");
    Console& con = rt.con;
    con.SETCOLOR(kTitleColour.pick(rt));
    con.say(kGridTop, kGridLeft, std::string(kGridRight + 1, '\xCD'));
    con.say(kGridTop, kTitleCol, kTitle);
    con.set_cursor_pos(kGridTop + 1, kGridLeft);

    const std::string RAINBOW = cached_rainbow();
    // A cached image restores the whole grid at once and returns early.
    if (!RAINBOW.empty()) {
        con.RESTSCREEN(kGridTop, kGridLeft, kGridBottom, kGridRight, RAINBOW);
        return;
    }
    draw_numbers(con);
    try {
        // The grid is saved straight from the screen just drawn; a failed write is ignored.
        save_memory_file(
            kColpadFile,
            {MemVar::character(std::string(kRainbow),
                               con.SAVESCREEN(kGridTop, kGridLeft, kGridBottom, kGridRight))});
    } catch (const SystemError&) {
        // Not kept: drawn again next time.
    }
    con.SETCOLOR(kTitleColour.pick(rt));
}

void DEFAULTCOL(Runtime& rt, SelectionFrame& frame) {
    place_selection_frame(rt.con, frame, rt.display.HELP_ATTR[5], kFrameFlashing);
}

void COLATCURS(Runtime& rt, SelectionFrame& frame, std::string_view M_LINE, int POS) {
    // A POS outside M_LINE gives attribute 0.
    const int attr = POS >= 0 && static_cast<std::size_t>(POS) < M_LINE.size()
                         ? static_cast<unsigned char>(M_LINE[POS])
                         : 0;
    place_selection_frame(rt.con, frame, attr, rt.settings.MONO ? "W+/N" : kFrameSteady);
}

}  // namespace tipsmith
