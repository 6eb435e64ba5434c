#pragma once
// Files built beside the file they replace, so that a crash leaves either the
// old file or the complete new one.
//
// A file built beside `target` is named "." + the target's name + "." and six
// characters, in the target's directory, and is held under an exclusive lock
// by the run that made it for as long as that run keeps it open. A temporary
// that nobody holds belongs to a run that died: remove_stale_beside() removes
// those, and create_beside() does it for its target every time.
#include <string>

namespace tipsmith::tables {

// Creates an empty file with a unique name in the directory of `target`,
// locked, with the permissions of an existing `target` (else the usual ones
// for a new file), after removing the stale temporaries of `target`. Returns
// its descriptor and sets `temp_path`. Throws SystemError naming `target`:
// Open (model "CREATE") when the directory will not take a new file, Db when
// it cannot be given its permissions.
int create_beside(const std::string& target, std::string& temp_path);
// Syncs `fd` and renames `temp_path` to `target`, then syncs the directory.
// The descriptor stays open and the caller's to close. Throws SystemError
// (Db) naming `target` on failure; the temporary file is then removed.
void install_beside(int fd, const std::string& temp_path, const std::string& target);
// Gives `source` (an existing file) a second name beside `target`, for
// install_beside(): a hard link, or where the file system has none a copy.
// Returns the locked descriptor of the new name and sets `temp_path`. Throws
// SystemError naming `target` when neither can be made, as create_beside()
// does (nothing is left behind then).
int link_beside(const std::string& source, const std::string& target, std::string& temp_path);
// Removes the temporaries of `target` that no run holds. Never fails: a
// temporary that cannot be examined is left alone.
void remove_stale_beside(const std::string& target);

// An exclusive lock on an existing file (whatever it holds), as an open table
// has it, kept while this lives: a caller that replaces the file holds the
// old one until the new one is in place.
class HeldFile {
  public:
    HeldFile() = default;
    // Locks the file `path` names. Throws SystemError (Open, model `model`,
    // neterr) when another process holds it.
    HeldFile(const std::string& path, const char* model);
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) noexcept;
    ~HeldFile();

  private:
    int fd_ = -1;
};

}  // namespace tipsmith::tables
