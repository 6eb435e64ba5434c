#pragma once
// The program's own files (tipsmith.bin, TIPSMITH.DAT) are looked for in the
// current directory first, then in the directories installed with the
// program. The application sets those directories once at start-up; a host
// application that sets none looks in the current directory only.
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith {

void set_own_file_dirs(std::vector<std::string> dirs);
const std::vector<std::string>& own_file_dirs();

// The path of the own file `name` (matched regardless of case): the current
// directory's copy, else the first installed copy, else `name` itself, so
// that an open of a missing file reports it under its own name.
std::string own_file(std::string_view name);
// Whether a copy of `name` exists in one of those places.
bool own_file_exists(std::string_view name);

}  // namespace tipsmith
