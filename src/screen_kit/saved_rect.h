#pragma once
// A rectangle of the screen saved when the scope begins and put back, cell
// for cell, when it ends, on every way out (a failure, an early return):
//
//   SavedRect under(con, 11, 20, 16, 59);  // draw a notice over it ...
//   ...                                    // ... and it is gone again here
#include <string>

#include "platform/console/console.h"

namespace tipsmith {

class SavedRect {
  public:
    // The whole screen.
    explicit SavedRect(Console& con);
    SavedRect(Console& con, int top, int left, int bottom, int right);
    ~SavedRect();
    SavedRect(const SavedRect&) = delete;
    SavedRect& operator=(const SavedRect&) = delete;

  private:
    Console& con_;
    int top_, left_, bottom_, right_;
    std::string cells_;
};

}  // namespace tipsmith
