#pragma once
#include <string>

namespace tipsmith {

// The program's version as shown on the title screen: one digit, a point,
// two digits ("1.00"), from the project version.
std::string program_version();

}  // namespace tipsmith
