#include "helpdb/help_text_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/console/system_error.h"

namespace tipsmith {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

// The first byte in [from, to) that ends a line or the input or is skipped
// (CR, LF, 26, NUL), or `to`. Searched a window at a time, so that a byte
// the file never holds (a CR in a file of LF line ends) costs one window
// per line, not the rest of the buffer.
const char* find_special(const char* from, const char* to) {
    constexpr std::size_t kWindow = 256;
    while (from < to) {
        const char* stop =
            from + std::min<std::size_t>(kWindow, static_cast<std::size_t>(to - from));
        const char* hit = stop;
        for (char c : {'\r', '\n', '\x1a', '\0'}) {
            const void* p = std::memchr(from, c, static_cast<std::size_t>(hit - from));
            if (p != nullptr) hit = static_cast<const char*>(p);
        }
        if (hit != stop) return hit;
        from = stop;
    }
    return to;
}

[[noreturn]] void fail(ErrorClass cls, const char* info, const std::string& path, int err) {
    SystemError e(cls, info, "APPEND FROM", path);
    e.os_error = err;
    throw e;
}

}  // namespace

HelpTextReader::HelpTextReader(const std::string& path) : path_(path), buf_(kBufferBytes, '\0') {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) fail(ErrorClass::Open, "open error", path_, errno);
}

HelpTextReader::~HelpTextReader() {
    if (fd_ >= 0) ::close(fd_);
}

int HelpTextReader::fill() {
    for (;;) {
        ssize_t n = ::read(fd_, buf_.data(), buf_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(ErrorClass::Db, "read error", path_, errno);
        pos_ = 0;
        end_ = static_cast<std::size_t>(n);
        return n == 0 ? -1 : 0;
    }
}

bool HelpTextReader::next(std::string& line) {
    if (done_) return false;
    line.assign(kHelpTextLine, ' ');
    std::size_t col = 0;
    bool any = false;
    for (;;) {
        if (pos_ == end_ && fill() < 0) {
            done_ = true;
            break;
        }
        // A run of ordinary bytes is copied at once.
        const char* from = buf_.data() + pos_;
        const char* to = find_special(from, buf_.data() + end_);
        if (to != from) {
            const std::size_t n = static_cast<std::size_t>(to - from);
            if (col < kHelpTextLine) {
                const std::size_t take = std::min(n, kHelpTextLine - col);
                line.replace(col, take, from, take);
                col += take;
            }
            pos_ += n;
            any = true;
            skip_lf_ = false;
            continue;
        }
        const char c = buf_[pos_++];
        if (c == '\0') continue;
        if (c == '\n' && skip_lf_) {
            skip_lf_ = false;
            continue;
        }
        if (c == '\r' || c == '\n') {
            skip_lf_ = c == '\r';
            ++lines_;
            return true;
        }
        done_ = true;  // byte 26
        break;
    }
    if (!any) return false;
    ++lines_;
    return true;
}

}  // namespace tipsmith
