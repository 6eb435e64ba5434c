#pragma once
// What the help directory remembers of the last time HELP.TXT and HELP.DAT
// held the same help: the content of each as it was then, and the help-body
// attribute the colour codes of that HELP.TXT were written under. Kept in one
// small text file of the help directory, "helpsync.hlp", replaced whole.
//
// A file is told unchanged by its content (size and a 64-bit hash), so a copy
// of the folder (cp -r, git clone, rsync: new times, same bytes) is still in
// step; its identity (device, inode, size, modification and change times) is
// kept too, and when all of it is as recorded the file was not written since
// and is not read again.
//
// Nothing here is ever a reason to stop: a missing or damaged record means
// "not known", and a caller then warns of nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tipsmith {

struct FileState {
    bool present = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t mtime_ns = 0;
    std::int64_t ctime_ns = 0;
};

struct HelpSync {
    FileState txt;  // HELP.TXT
    FileState dat;  // HELP.DAT
    // DEF_ATTR when HELP.TXT was last written from HELP.DAT; none when the
    // text was never written by the program (or this is not known).
    std::optional<std::uint8_t> text_body;
};

// The 64-bit hash of a file's content.
std::uint64_t content_hash(std::string_view bytes);

// The state of the file `path` now: its bytes read once. Not present when it
// does not exist or cannot be read.
FileState file_state(const std::string& path);
// The same for a file whose bytes the caller has read already.
FileState file_state(const std::string& path, std::string_view bytes);
// Whether `path` holds what `recorded` describes: its identity proves it at
// no cost, else its content is read once and compared.
bool holds(const std::string& path, const FileState& recorded);

// HPATH + "helpsync.hlp" as it is spelled on disk (or will be).
std::string help_sync_path(const std::string& hpath);
// The record of the help directory `hpath`; none when missing or damaged.
std::optional<HelpSync> read_help_sync(const std::string& hpath);
// Replaces the record (built beside and renamed, so it is whole or absent).
// Throws SystemError when it cannot be written.
void write_help_sync(const std::string& hpath, const HelpSync& sync);
// Removes the record, so that nothing is known: for a step that cannot write it.
void forget_help_sync(const std::string& hpath);

}  // namespace tipsmith
