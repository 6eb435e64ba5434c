#pragma once
// Files built beside the file they replace, so that a crash leaves either the
// old file or the complete new one.
#include <string>

namespace tipsmith::tables {

// Creates an empty file with a unique name in the directory of `target`,
// with the permissions of an existing `target` (else the usual ones for a new
// file). Returns its descriptor and sets `temp_path`. Throws SystemError (Db)
// naming `target` when it cannot be made.
int create_beside(const std::string& target, std::string& temp_path);
// Syncs `fd` and renames `temp_path` to `target`. Throws SystemError (Db)
// naming `target` on failure; the temporary file is then removed.
void install_beside(int fd, const std::string& temp_path, const std::string& target);

}  // namespace tipsmith::tables
