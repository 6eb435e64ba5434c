#pragma once
// Numbers written into fixed-width text fields: the index records of the
// help database and the counters on the help screens.
#include <string>

namespace tipsmith {

// STR(n, w): n in decimal, right-aligned in w characters; w asterisks when it
// does not fit, and "" for a width below 1.
std::string STR(long n, int width);

}  // namespace tipsmith
