#pragma once
// Direct recolouring and scrolling of screen rectangles, and the cursor
// setting. They change the displayed screen in place: the cursor position
// and the colours in force stay as they are.
#include <optional>

#include "platform/console/console.h"

namespace tipsmith {

// Recolours rows top..bottom, columns left..right to bg * 16 + fg (never
// blinking), keeping the characters. Only the low eight bits of each
// argument count, unsigned, checked in this order: top <= 24, left <= 79,
// bottom <= 24, right <= 79, fg <= 15, bg <= 7; the first value out of range
// ends the call with nothing changed (so -1 is out of range and 256 counts
// as 0). A rectangle with top > bottom or left > right changes nothing.
void CHGATTR(Console& con, int top, int left, int bottom, int right, int fg, int bg);

// Scrolls the rectangle up (lines > 0) or down (lines < 0) by |lines| rows,
// filling the uncovered rows with blanks in the standard colour in force;
// lines = 0, or a rectangle of a single row, blanks it all. A rectangle that
// is inverted or does not lie within the screen changes nothing.
void SCROLL(Console& con, int top, int left, int bottom, int right, int lines);

// Screen positions are whole numbers: a fractional one is a mistake of the
// caller, refused when it compiles.
void CHGATTR(Console&, double, double, double, double, double, double) = delete;
void SCROLL(Console&, double, double, double, double, double) = delete;

// The cursor setting before the call. With a flag the setting is replaced
// without showing or hiding the cursor now; the console applies it the next
// time it shows or hides the cursor.
bool CURSON(Console& con, std::optional<bool> flag = {});

}  // namespace tipsmith
