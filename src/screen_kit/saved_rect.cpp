/*
 * Saves the cells of a screen rectangle on construction and puts them back in the same rectangle
 * on destruction. The one-argument form saves the whole screen.
 */
#include "screen_kit/saved_rect.h"

namespace tipsmith {

SavedRect::SavedRect(Console& con) : SavedRect(con, 0, 0, kRows - 1, kCols - 1) {}

SavedRect::SavedRect(Console& con, int top, int left, int bottom, int right)
    : con_(con),
      top_(top),
      left_(left),
      bottom_(bottom),
      right_(right),
      cells_(con.SAVESCREEN(top, left, bottom, right)) {}

SavedRect::~SavedRect() {
    con_.RESTSCREEN(top_, left_, bottom_, right_, cells_);
}

}  // namespace tipsmith
