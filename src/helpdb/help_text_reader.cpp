#include "helpdb/help_text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/system_error.h"

namespace tipsmith {

namespace {

// The first byte in [from, to) that ends a line or the input or is skipped
// (CR, LF, 26, NUL), or `to`. Searched a window at a time, so that a byte
// the file never holds (a CR in a file of LF line ends) costs one window
// per line, not the rest of the file.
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

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

HelpTextReader::HelpTextReader(const std::string& path, Charset charset) : path_(path) {
    // Read whole rather than mapped: a file truncated by another program
    // while it is read must give an error, never a SIGBUS.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail(ErrorClass::Open, "open error", path_, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        read_.reserve(static_cast<std::size_t>(st.st_size) + 1);
    char chunk[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(ErrorClass::Db, "read error", path_, errno);
        if (n == 0) break;
        read_.append(chunk, static_cast<std::size_t>(n));
    }
    data_ = read_.data();
    size_ = read_.size();
    const TextForm form = text_form(read_, charset);
    reading_.utf8 = form.utf8;
    if (form.bom) pos_ = kUtf8Bom.size();
    if (form.utf8) decoded_.reserve(size_);
}

bool HelpTextReader::next(std::string_view& line) {
    if (done_) return false;
    const char* const end = data_ + size_;
    const char* start = data_ + pos_;
    // Past the LF of a CR LF pair (NULs between the two do not count).
    if (pos_ > 0 && data_[pos_ - 1] == '\r') {
        const char* p = start;
        while (p < end && *p == '\0') ++p;
        if (p < end && *p == '\n') start = p + 1;
    }
    const char* p = find_special(start, end);
    std::string* mended = nullptr;
    while (p < end && *p == '\0') {
        // A line with NUL bytes is kept without them, apart from the file.
        if (mended == nullptr) mended = &mended_.emplace_back();
        mended->append(start, p);
        start = p + 1;
        p = find_special(start, end);
    }
    std::string_view bytes(start, static_cast<std::size_t>(p - start));
    const bool any = !bytes.empty() || (mended != nullptr && !mended->empty());
    if (mended != nullptr) {
        mended->append(bytes);
        bytes = *mended;
    }
    if (reading_.utf8) {
        const std::size_t from = decoded_.size();
        const Utf8Line met = utf8_to_cp437(bytes, kHelpTextLine, decoded_);
        line = std::string_view(decoded_).substr(from);
        if (met.unrepresentable) reading_.notices.push_back({lines_ + 1, ReadNotice::kNoCp437Form});
        if (met.invalid) reading_.notices.push_back({lines_ + 1, ReadNotice::kNotUtf8});
    } else {
        line = bytes.substr(0, kHelpTextLine);
    }
    // A line is cut when what lies past column 150 is more than blanks.
    std::size_t past = kHelpTextLine;
    if (reading_.utf8) {
        std::size_t chars = 0;
        for (past = 0; past < bytes.size(); ++past)
            if ((bytes[past] & 0xC0) != 0x80 && chars++ == kHelpTextLine) break;
    }
    if (past < bytes.size() && bytes.find_first_not_of(' ', past) != std::string_view::npos)
        reading_.notices.push_back({lines_ + 1, ReadNotice::kLineCut});
    if (p == end || *p == '\x1a') {
        done_ = true;
        if (!any) return false;
    } else {
        pos_ = static_cast<std::size_t>(p - data_) + 1;  // past the CR or LF
    }
    ++lines_;
    return true;
}

std::string full_columns(std::string_view line) {
    std::string columns(line.substr(0, kHelpTextLine));
    columns.resize(kHelpTextLine, ' ');
    return columns;
}

}  // namespace tipsmith
