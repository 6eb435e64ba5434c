/*
 * Lists the program's install directories in search order: where /proc/self/exe resolves, the
 * executable's directory and ../share/tipsmith beside it, then the build-time data directory.
 */
#include "app/install_dirs.h"

#include <filesystem>
#include <system_error>

namespace tipsmith {

std::vector<std::string> install_dirs() {
    namespace fs = std::filesystem;
    std::vector<std::string> dirs;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        dirs.push_back(exe.parent_path().string());
        dirs.push_back((exe.parent_path().parent_path() / "share" / "tipsmith").string());
    }
    dirs.push_back(TIPSMITH_DATADIR);
    return dirs;
}

}  // namespace tipsmith
