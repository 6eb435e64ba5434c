#pragma once
#include <string>
#include <vector>

namespace tipsmith {

// The directories installed with the program, where its own files are looked
// for after the current directory: the executable's own directory (a build
// tree's bin/), ../share/tipsmith beside it, and the configured data directory.
std::vector<std::string> install_dirs();

}  // namespace tipsmith
