#include "platform/console/keys.h"

#include <cctype>

namespace tipsmith::key {

int alt_letter(char c) {
    // PC scan codes of the letter keys, 'A' to 'Z'.
    static constexpr int kScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    int u = std::toupper(static_cast<unsigned char>(c));
    return (u >= 'A' && u <= 'Z') ? kAltBase + kScan[u - 'A'] : 0;
}

int alt_digit(char c) {
    // Scan codes 120..128 for Alt-1..Alt-9 and 129 for Alt-0.
    if (c == '0') return kAltBase + 129;
    return (c >= '1' && c <= '9') ? kAltBase + 119 + (c - '0') : 0;
}

}  // namespace tipsmith::key
