#pragma once
// The colour editor's own colours, each with its monochrome stand-in.
#include "screen_kit/colour_pair.h"

namespace tipsmith::editor_colours {

inline constexpr ColourPair kScreen{"GR+/B", "W/N"};      // the cleared screen, the title panel
inline constexpr ColourPair kPlain{"W/B", "W/N"};         // labels, the window's frame
inline constexpr ColourPair kBright{"W+/B", "W/N"};       // arrows, margin legend, messages
inline constexpr ColourPair kRed{"R+/B", "W/N"};          // "red" in the margin legend
inline constexpr ColourPair kBlinking{"W+*/B", "W/N"};    // status word, pointer, notices
inline constexpr ColourPair kWindowText{"GR+/W", "W/N"};  // HELP_CONT: empty rows of the window

}  // namespace tipsmith::editor_colours
