/*
 * Cuts legend strip k out of a loaded title image: strip 3, for instance, starts at byte 4000 +
 * 640 = 4640.
 */
#include "screen_kit/title_strips.h"

namespace tipsmith {

std::string title_strip(std::string_view OPENSCREEN, int k) {
    if (k < 1 || k > 4 || OPENSCREEN.size() < kImageBytes) return {};
    return std::string(OPENSCREEN.substr(kTitleBytes + (k - 1) * kStripBytes, kStripBytes));
}

}  // namespace tipsmith
