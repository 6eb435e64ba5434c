/*
 * Finds the program's own files by name, first in the current directory and then in each installed
 * directory in the order given, matching names without regard to case. The installed list is one
 * function-local vector that set_own_file_dirs replaces and own_file_dirs returns. own_file and
 * own_file_exists both search through locate.
 */
#include "platform/tables/own_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace tipsmith {
namespace {

namespace fs = std::filesystem;

std::vector<std::string>& installed_dirs() {
    static std::vector<std::string> dirs;
    return dirs;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The path of the regular file `name` in `dir`, the exact spelling first;
// empty when there is none.
std::string find_in(const fs::path& dir, std::string_view name) {
    // The exact name is tried before the directory is listed. is_regular_file with an error_code
    // returns false on failure instead of throwing.
    if (is_file(dir / name)) return (dir / name).string();
    std::error_code ec;
    // A directory that cannot be opened, or that fails while it is listed, ends the search with no
    // match instead of throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (same_ignoring_case(entry, name) && is_file(it->path())) return it->path().string();
    }
    return {};
}

std::string locate(std::string_view name) {
    // A copy in the current directory comes back as its bare file name, which is a relative path
    // without the "./" that find_in produced.
    if (std::string here = find_in(".", name); !here.empty()) return fs::path(here).filename();
    for (const std::string& dir : installed_dirs())
        if (std::string there = find_in(dir, name); !there.empty()) return there;
    return {};
}

}  // namespace

void set_own_file_dirs(std::vector<std::string> dirs) {
    installed_dirs() = std::move(dirs);
}

const std::vector<std::string>& own_file_dirs() {
    return installed_dirs();
}

std::string own_file(std::string_view name) {
    std::string found = locate(name);
    return found.empty() ? std::string(name) : found;
}

bool own_file_exists(std::string_view name) {
    return !locate(name).empty();
}

}  // namespace tipsmith
