/*
 * Loops read and write until all bytes pass, retrying interrupted calls and reporting failure by
 * returning false with errno set.
 */
#include "platform/tables/fd_io.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tipsmith::tables {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so ENOSPC is given for the caller to report.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool copy_fd(int in, int out) {
    // Copies from the descriptors' current positions until read() reports end of input.
    std::vector<char> buf(256 * 1024);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!write_all(out, std::string_view(buf.data(), static_cast<std::size_t>(n))))
            return false;
    }
}

}  // namespace tipsmith::tables
