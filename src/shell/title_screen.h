#pragma once
// The title screen: the image of tipsmith.bin, put on the screen at once or
// assembled by the panel animation, or the text title on a monochrome
// display or without a usable image file.
#include <string>
#include <string_view>

#include "runtime/runtime.h"
#include "screen_kit/title_strips.h"

namespace tipsmith {

// Draws the title screen and returns the image file (OPENSCREEN) when it was
// loaded and shown, else "". Without the file it also sounds a tone and shows
// "File TIPSMITH.BIN missing", waiting for a key.
std::string OPENING(Runtime& rt);

// The 20 x 6 cells of panel (h, v) of the image (h, v from 0 to 3), row by row.
std::string BUILDPANEL(std::string_view OPENSCREEN, int h, int v);

// Slides panel P1 from the bottom right corner to its home, uncovering P2 at
// the bottom right. Each step is shown for kPanelStepMs, so the animation
// can be seen on a fast machine.
void MOVEPANEL(Console& con, int h, int v, std::string_view P1, std::string_view P2);
constexpr int kPanelStepMs = 4;

// The text title in the colour in force, with the option labels and
// "Version" in W+/N.
void draw_text_title(Console& con);

}  // namespace tipsmith
