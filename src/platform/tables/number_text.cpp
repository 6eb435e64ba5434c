/*
 * Right-aligns whole numbers in fixed-width text.
 */
#include "platform/tables/number_text.h"

#include <algorithm>

namespace tipsmith {

std::string STR(long n, int width) {
    std::string digits = std::to_string(n);
    // A width below 1 always takes this branch, since digits is never empty, and gives "".
    if (static_cast<int>(digits.size()) > width) return std::string(std::max(width, 0), '*');
    return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace tipsmith
