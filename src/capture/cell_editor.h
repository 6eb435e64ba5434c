#pragma once
// GETNEWCHAR: retyping and recolouring the cells of a placed panel in place.
// A cursor cell framed by a double line moves over the panel with the
// arrows; 4 and 6 step the background down and up, 8 and 2 the foreground
// up and down, Alt-F switches the blink bit, F6 switches painting (the
// attribute then stays from cell to cell and colours every cell the cursor
// leaves), any other key types its character (the key code's low byte) and
// moves right; Esc ends. Every key first stores the cursor cell's character
// and attribute into the panel.
#include <cstdint>

#include "capture/panel.h"
#include "platform/console/console.h"

namespace tipsmith {

void GETNEWCHAR(Console& con, Panel& panel);

// The attribute an attribute key (4, 6, 8, 2 or Alt-F) makes of `a`; other
// keys leave it.
int step_attribute(int key, int a);

}  // namespace tipsmith
