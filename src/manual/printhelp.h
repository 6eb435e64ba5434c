#pragma once
// Main-menu option 6: the application manual, asked for on screen.
#include <string>

#include "runtime/runtime.h"

namespace tipsmith {

// Asks for the manual's title and the business details (Esc at " Proceed
// (Y/-)? " leaves), then whether to print directly or into a print file
// HPATH + name + ".PRN" (an empty name or one beginning with "." leaves),
// and prints HPATH + "help.dat" there while " Application manual being
// printed " shows. The screen comes back as it was; F1 does nothing while it
// runs and has its binding of entry again on every way out. Returns "".
std::string PRINTHELP(Runtime& rt);

// The print file for the name typed in its box: HPATH + the name without
// its blanks and without the extension after its last dot + ".PRN"; "" (no
// print) when the name is empty or begins with ".".
std::string print_file_name(const std::string& HPATH, const std::string& typed);

}  // namespace tipsmith
