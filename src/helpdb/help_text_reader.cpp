#include "helpdb/help_text_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console/system_error.h"

namespace tipsmith {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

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
        char c = buf_[pos_++];
        if (c == '\0') continue;
        if (skip_lf_) {
            skip_lf_ = false;
            if (c == '\n') continue;
        }
        if (c == '\r' || c == '\n') {
            skip_lf_ = c == '\r';
            ++lines_;
            return true;
        }
        if (c == 26) {
            done_ = true;
            break;
        }
        any = true;
        if (col < kHelpTextLine) line[col++] = c;
    }
    if (!any) return false;
    ++lines_;
    return true;
}

}  // namespace tipsmith
