#pragma once
// The files of a help directory (and of the current directory, where the
// program keeps its own) that Tipsmith reads or writes: a print file must
// never take the place of one of them.
#include <string_view>

namespace tipsmith {

// Whether `name` (the last component of a path, any case) is one of those
// files, a kept generation of one ("HELP.DAT.~2~"), or a temporary built
// beside one (".HELP.DAT.x1y2z3").
bool is_help_dir_file(std::string_view name);

}  // namespace tipsmith
