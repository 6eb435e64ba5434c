#pragma once
// File names and whole-file services. Every name a caller forms (HPATH + name,
// or a bare name in the current directory) goes through resolve_path, so a
// name matches an existing file whatever the case of each path component.
#include <string>
#include <string_view>

namespace tipsmith {

// The path to use for `name`: '\' is taken as a separator like '/', each
// component that exists in another case takes the existing spelling (an
// exact match first), and the components that do not exist keep the spelling
// given, so a new file is created under the name as written.
std::string resolve_path(std::string_view name);

// The name with ".dbf" appended when its last component has no extension.
std::string with_default_extension(std::string_view name, std::string_view ext = ".dbf");

// Which file a name stood for when it was looked at: two identities are
// equal only for the same file, unchanged in size and modification time.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = -1;
    long long mtime_ns = 0;
    // Spelt out, not defaulted: the public headers compile in C++17 hosts.
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.mtime_ns == b.mtime_ns;
    }
    friend bool operator!=(const FileIdentity& a, const FileIdentity& b) { return !(a == b); }
};
// The identity of the file `name` (any case) stands for now; the default
// identity when there is none.
FileIdentity file_identity(std::string_view name);
// The identity of an open file.
FileIdentity file_identity(int fd);

// FILE(name): true when a file of that name exists (any case). Inside
// namespace tipsmith this hides the C type of the same name: write std::FILE.
bool FILE(std::string_view name);
// True when `name` (any case) is an existing directory.
bool is_directory(std::string_view name);
// Erases a file; false when there was none or it could not be removed.
bool erase_file(std::string_view name);
// Renames a file; false (nothing changed) when `from` is missing or the
// rename failed. An existing `to` is replaced.
bool rename_file(std::string_view from, std::string_view to);

// The whole file, "" when it is missing or unreadable.
std::string MEMOREAD(std::string_view name);
// Writes the whole file (built beside it and renamed into place); false when
// any byte could not be written.
bool MEMOWRIT(std::string_view name, std::string_view text);

// Writes `bytes` to `path` through a temporary file beside it, synced and
// renamed into place. Throws SystemError (Db) naming the file on failure.
void write_file_atomically(const std::string& path, std::string_view bytes);

}  // namespace tipsmith
