/*
 * Formats major.minor as one digit, a point and two digits, using the last digits of each.
 */
#include "shell/version.h"

#include <cstdio>

namespace tipsmith {

std::string program_version() {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", TIPSMITH_VERSION_MAJOR % 10,
                  TIPSMITH_VERSION_MINOR % 100);
    return text;
}

}  // namespace tipsmith
