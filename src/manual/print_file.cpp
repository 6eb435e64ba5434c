/*
 * Sends printer output to a file descriptor, gathering bytes into writes of about 64 KiB. FdSink
 * keeps only the first OS error, and after it every write returns false. BesideFileSink writes to
 * a temporary file and, on close, renames it into place only if every step succeeded; DeviceSink
 * opens an existing device, and the standard-output sink never closes its descriptor. A sink must
 * be closed for its last bytes to be written.
 */
#include "manual/print_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system_error.h"
#include "platform/tables/beside_file.h"
#include "platform/tables/file_names.h"
#include "platform/tables/table_errors.h"

namespace tipsmith {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// Bytes gathered into large writes to a descriptor; the first failure is
// kept with its reason.
class FdSink : public PrinterSink {
  public:
    FdSink(int fd, std::string shown) : fd_(fd), shown_(std::move(shown)) {
        buffer_.reserve(kBufferSize);
    }
    bool write(std::string_view bytes) override {
        if (!ok_) return false;
        buffer_ += bytes;
        // Below the threshold the bytes wait in the buffer until a later write or close().
        if (buffer_.size() >= kBufferSize) flush();
        return ok_;
    }
    bool close() override {
        flush();
        return ok_;
    }
    std::string failure() override {
        return "cannot write " + shown_ + " (" + std::strerror(os_error_) + ")";
    }

  protected:
    void flush() {
        std::size_t done = 0;
        while (ok_ && done < buffer_.size()) {
            ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A write that returns 0 is treated as ENOSPC, so the loop ends instead of spinning;
            // on failure, whatever is still unwritten is dropped with the buffer.
            if (n <= 0) fail(n == 0 ? ENOSPC : errno);
            if (n > 0) done += static_cast<std::size_t>(n);
        }
        buffer_.clear();
    }
    void fail(int os_error) {
        // Only the first error is kept, so failure() reports the cause and not a later
        // consequence.
        if (ok_) os_error_ = os_error;
        ok_ = false;
    }

    int fd_;
    bool ok_ = true;
    int os_error_ = 0;
    std::string shown_;

  private:
    std::string buffer_;
};

class BesideFileSink : public FdSink {
  public:
    BesideFileSink(int fd, std::string temp, std::string target)
        : FdSink(fd, target), temp_(std::move(temp)), target_(std::move(target)) {}
    ~BesideFileSink() override {
        // close() sets fd_ to -1, so this only runs when the sink was never closed, and then the
        // unfinished temporary file is removed.
        if (fd_ < 0) return;
        ::close(fd_);
        ::unlink(temp_.c_str());
    }
    bool close() override {
        if (fd_ < 0) return ok_;
        flush();
        // Renamed without a sync: the manual can be printed again, and no
        // process ever sees part of it under its name.
        if (::close(fd_) != 0) fail(errno);
        if (ok_ && ::rename(temp_.c_str(), tables::replaced_file(target_).c_str()) != 0)
            fail(errno);
        // On any failure the temporary file is removed and the target is left as it was.
        if (!ok_) ::unlink(temp_.c_str());
        fd_ = -1;
        return ok_;
    }

  private:
    std::string temp_;
    std::string target_;
};

class DeviceSink : public FdSink {
  public:
    DeviceSink(int fd, std::string path) : FdSink(fd, std::move(path)) {}
    ~DeviceSink() override {
        if (fd_ >= 0) ::close(fd_);
    }
    bool close() override {
        if (fd_ < 0) return ok_;
        flush();
        if (::close(fd_) != 0) fail(errno);
        fd_ = -1;
        return ok_;
    }
};

}  // namespace

std::unique_ptr<PrinterSink> open_print_file_beside(const std::string& path) {
    const std::string target = resolve_path(path);
    std::string temp;
    int fd = -1;
    try {
        fd = tables::create_beside(target, temp);
    } catch (const SystemError& e) {
        tables::throw_open_error(path, e.os_error, "SET PRINTER TO", false);
    }
    return std::make_unique<BesideFileSink>(fd, temp, target);
}

std::unique_ptr<PrinterSink> open_print_device(const std::string& path) {
    // There is no O_CREAT, so a device that does not exist fails to open; O_NOCTTY stops a
    // terminal from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) tables::throw_open_error(path, errno, "SET PRINTER TO", false);
    return std::make_unique<DeviceSink>(fd, path);
}

std::unique_ptr<PrinterSink> open_stdout_sink() {
    // Closing this sink only flushes the buffer, because FdSink::close never closes the
    // descriptor.
    return std::make_unique<FdSink>(STDOUT_FILENO, "standard output");
}

}  // namespace tipsmith
