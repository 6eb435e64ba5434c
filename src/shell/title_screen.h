#pragma once
// The title screen: the image of tipsmith.bin, put on the screen at once or
// assembled by the panel animation, or the text title on a monochrome
// display or without a usable image file.
#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace tipsmith {

// Layout of tipsmith.bin: the 25 x 80 title screen as cells, then four
// two-row strips (screen rows 23 and 24) of key legends for the capture
// import. A file shorter than kImageBytes is not used.
constexpr std::size_t kTitleBytes = 4000;
constexpr std::size_t kStripBytes = 320;
constexpr std::size_t kImageBytes = kTitleBytes + 4 * kStripBytes;
constexpr std::string_view kImageFile = "tipsmith.bin";

// Strip k (1 to 4) of a loaded image; "" when the image was not loaded.
std::string title_strip(std::string_view OPENSCREEN, int k);

// Draws the title screen and sets rt.OPENSCREEN to the image file when it
// was loaded. Without the file it also sounds a tone and shows
// "File TIPSMITH.BIN missing", waiting for a key.
void OPENING(Runtime& rt);

// The 20 x 6 cells of panel (h, v) of the image (h, v from 0 to 3), row by row.
std::string BUILDPANEL(std::string_view OPENSCREEN, int h, int v);

// Slides panel P1 from the bottom right corner to its home, uncovering P2 at
// the bottom right. Each step is shown for kPanelStepMs, so the animation
// can be seen on a fast machine.
std::string MOVEPANEL(Console& con, int h, int v, std::string_view P1, std::string_view P2);
constexpr int kPanelStepMs = 4;

// The text title in the colour in force, with the option labels and
// "Version" in W+/N.
void draw_text_title(Console& con);

}  // namespace tipsmith
