/*
 * Makes a unique directory with mkdtemp, which fills in the XXXXXX in place, and removes it in the
 * destructor. ScratchDir switches into it, and because its destructor runs before the base's, it
 * restores the old directory ahead of the removal.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tipsmith::testing {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
    std::string tmpl = (fs::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr)
        throw std::runtime_error("cannot make " + tmpl + ": " + std::strerror(errno));
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    fs::remove_all(path_, ec);
}

ScratchDir::ScratchDir(const std::string& prefix) : TempDir(prefix), old_(fs::current_path()) {
    fs::current_path(path());
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::current_path(old_, ec);
}

}  // namespace tipsmith::testing
