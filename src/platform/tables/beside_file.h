#pragma once
// Files built beside the file they replace, so that a crash leaves either the
// old file or the complete new one.
//
// A file built beside `target` is named "." + the target's name + "." and six
// characters, in the target's directory, and is held under an exclusive lock
// by the run that made it for as long as that run keeps it open. A temporary
// that nobody holds belongs to a run that died: remove_stale_beside() removes
// those, and create_beside() does it for its target every time.
//
// A target that is a symbolic link (or a chain of them) is replaced at the
// file the chain ends at, and the link is kept: every function here works on
// replaced_file(target), so the temporary, its sweep and the lock all live
// beside the file that is really replaced, which may be in another directory
// or on another file system.
#include <string>
#include <vector>

namespace tipsmith::tables {

// The file that replacing `path` replaces: `path` itself, or when it is a
// symbolic link the end of its chain of links, relative links read from the
// directory of the link. A dangling chain ends at the name its last link
// gives, which replacing creates. A chain that loops (or is longer than the
// system allows) ends where it stopped being followed.
std::string replaced_file(const std::string& path);

// Creates an empty file with a unique name in the directory of `target`,
// locked, with the permissions, owner and group of an existing `target`
// (else the usual ones for a new file), after removing the stale
// temporaries of `target`. An owner or group the process may not give is
// left as the process's own: the replacing still succeeds, and once it is
// installed take_owner_notices() says so. Returns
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
// The files installed since the last call whose owner or group could not be
// kept, each as a sentence naming the file, what was not kept and why (for
// a warning on stderr or row 0); the list is emptied.
std::vector<std::string> take_owner_notices();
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
