#pragma once
// A rectangle of a screen as a picture: its rows as text (code page 437
// shown as UTF-8), one line each, so a dense screen is compared whole with a
// picture drawn in the test, and a failure shows both pictures.
#include <string>

#include "platform/console/screen.h"

namespace tipsmith::testing {

inline std::string picture(const Screen& s, int top, int left, int bottom, int right) {
    std::string out;
    for (int r = top; r <= bottom; ++r) {
        if (r > top) out += '\n';
        out += s.text(r, left, right - left + 1);
    }
    return out;
}

}  // namespace tipsmith::testing
