/*
 * Maps small integer handles onto POSIX file descriptors, and records the errno of the last
 * failing call, in one process-wide table. Each open or create adds its descriptor to the table's
 * set. The seek, write, read and close calls refuse any handle not in that set with EBADF. The
 * open, create, seek, write and close calls reset the recorded error to 0 on success, and FERROR
 * reports it. Opening for writing without the shared bit also takes an exclusive non-blocking
 * flock.
 */
#include "platform/tables/file_handles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "platform/tables/file_names.h"

namespace tipsmith {

namespace {

// The descriptors handed out; whatever is still open at the end is closed.
struct HandleTable {
    // Holds the descriptors from FOPEN and FCREATE that FCLOSE has not yet taken; membership in
    // this set is what makes a handle valid for the other calls.
    std::set<int> open;
    int last_error = 0;
    ~HandleTable() {
        for (int fd : open) ::close(fd);
    }
};

// A function-local static, built on first use and destroyed at program exit, when its destructor
// closes the descriptors still in the set.
HandleTable& handles() {
    static HandleTable table;
    return table;
}

// Records err and gives -1, so a caller can write `return fail(errno);`. Callers returning other
// types discard the -1 with a comma expression.
int fail(int err) {
    handles().last_error = err;
    return -1;
}

int adopt(int fd) {
    handles().open.insert(fd);
    handles().last_error = 0;
    return fd;
}

bool known(int handle) {
    return handles().open.count(handle) != 0;
}

}  // namespace

int FOPEN(std::string_view name, int mode) {
    // Bits 0-1 choose the access: 1 is write-only, 2 is read-write, and any other value is
    // read-only. For example, kFoReadWriteShared (66) gives access 2 with bit 64 set, so no lock
    // is taken.
    int access = mode & 3;
    int flags = (access == 2 ? O_RDWR : access == 1 ? O_WRONLY : O_RDONLY) | O_CLOEXEC;
    int fd = ::open(resolve_path(name).c_str(), flags);
    if (fd < 0) return fail(errno);
    // Without the shared bit (64) the file is for this program alone while
    // open, as a table is: refused when another holder has it locked.
    if ((mode & 64) == 0 && access != 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close, which may overwrite it.
        int err = errno;
        ::close(fd);
        return fail(err);
    }
    return adopt(fd);
}

int FCREATE(std::string_view name) {
    // O_TRUNC empties an existing file; the process umask further narrows the 0666 mode.
    int fd = ::open(resolve_path(name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail(errno);
    return adopt(fd);
}

long FSEEK(int handle, long offset, int origin) {
    if (!known(handle)) return fail(EBADF);
    // Origins other than 1 and 2 count as 0, measured from the start.
    int whence = origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET;
    off_t pos = ::lseek(handle, offset, whence);
    if (pos < 0) return fail(errno);
    handles().last_error = 0;
    return static_cast<long>(pos);
}

long FWRITE(int handle, std::string_view text, long count) {
    if (!known(handle)) return fail(EBADF), 0;
    // A negative count writes nothing, and a count beyond the text is cut to its size. For
    // example, count 10 on "abc" writes 3 bytes.
    std::size_t want = count < 0 ? 0 : std::min<std::size_t>(text.size(), count);
    std::size_t done = 0;
    while (done < want) {
        // Short writes resume from `done` and EINTR retries. A write of 0 bytes is recorded as
        // ENOSPC, and the count written so far is returned.
        ssize_t n = ::write(handle, text.data() + done, want - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            handles().last_error = n < 0 ? errno : ENOSPC;
            return static_cast<long>(done);
        }
        done += static_cast<std::size_t>(n);
    }
    handles().last_error = 0;
    return static_cast<long>(done);
}

long FWRITE(int handle, std::string_view text) {
    return FWRITE(handle, text, static_cast<long>(text.size()));
}

std::string FREADSTR(int handle, long count) {
    // A zero or negative count on a valid handle gives "" with the error cleared to 0; an unknown
    // handle gives "" with EBADF.
    if (!known(handle) || count <= 0) return fail(known(handle) ? 0 : EBADF), std::string();
    std::string out(static_cast<std::size_t>(count), '\0');
    std::size_t done = 0;
    while (done < out.size()) {
        // Reads until count bytes arrive or end of file. A read error stores its errno but keeps
        // the bytes already read, and the string is cut to what was read.
        ssize_t n = ::read(handle, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) handles().last_error = errno;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return out;
}

bool FCLOSE(int handle) {
    if (!known(handle)) return fail(EBADF), false;
    // Erased before closing, so the handle is forgotten even when close fails.
    handles().open.erase(handle);
    if (::close(handle) != 0) return fail(errno), false;
    handles().last_error = 0;
    return true;
}

int FERROR() {
    return handles().last_error;
}

}  // namespace tipsmith
