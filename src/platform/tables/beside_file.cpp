#include "platform/tables/beside_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/tables/table_errors.h"

namespace tipsmith::tables {

namespace {

std::string dir_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int create_beside(const std::string& target, std::string& temp_path) {
    std::string tmpl = dir_of(target) + "/." + base_name(target) + ".XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) throw_write_error(target, errno);
    temp_path.assign(buf.data());
    struct stat st {};
    mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : new_file_mode();
    if (::fchmod(fd, mode) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp_path.c_str());
        throw_write_error(target, err);
    }
    return fd;
}

void install_beside(int fd, const std::string& temp_path, const std::string& target) {
    if (::fsync(fd) != 0 || ::rename(temp_path.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp_path.c_str());
        throw_write_error(target, err);
    }
    // The rename is durable once the directory is synced; a failure here
    // leaves a complete file either way, so it is not reported.
    int dir = ::open(dir_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace tipsmith::tables
