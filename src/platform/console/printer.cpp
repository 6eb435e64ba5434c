/*
 * Sends print output to the system spooler. open_spooler() builds a chain: Utf8Sink turns code
 * page 437 bytes into UTF-8 and forwards them to SpoolerSink. SpoolerSink runs `lp -s` as a child
 * process fed through a pipe and keeps the child's standard error in a temporary file.
 * PrinterStream owns one sink at a time and tracks a row and column, so say() can reach a position
 * using only line ends, carriage returns, spaces and form feeds. A failure reason is kept after
 * detach, so failure() can still report it once the sink is gone.
 */
#include "platform/console/printer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/console/cp437.h"

namespace tipsmith {
namespace {

// The spooler `lp -s` as a child process: the job's bytes through a pipe to
// its standard input, its standard error kept in an unnamed file so that a
// failure can say the spooler's own reason.
class SpoolerSink : public PrinterSink {
  public:
    // Closing the pipe and reaping the child here means a dropped sink leaves no unwaited process.
    ~SpoolerSink() override { finish(); }
    bool start() {
        // The log is opened before the fork, so the child's standard error and the parent share
        // one open file, which the parent rewinds and reads once the child has ended.
        std::FILE* log = std::tmpfile();
        if (log == nullptr) return false;
        log_ = log;
        int in[2];
        // O_CLOEXEC keeps the pipe's ends out of lp after exec; the dup2 copy on standard input
        // does not carry the flag, so lp still reads it.
        if (::pipe2(in, O_CLOEXEC) != 0) return false;
        pid_ = ::fork();
        if (pid_ < 0) {
            ::close(in[0]);
            ::close(in[1]);
            return false;
        }
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(::fileno(log), STDERR_FILENO);
            ::execlp("lp", "lp", "-s", static_cast<char*>(nullptr));
            // This is reached only when execlp fails; the message lands in the log for failure()
            // to show, and exit status 127 marks the failure.
            const std::string why = std::string("lp: ") + std::strerror(errno) + "\n";
            (void)!::write(STDERR_FILENO, why.data(), why.size());
            ::_exit(127);
        }
        ::close(in[0]);
        // The parent closes the read end, so lp sees end of input once the parent closes fd_.
        fd_ = in[1];
        return true;
    }
    bool write(std::string_view bytes) override {
        std::size_t done = 0;
        // This loop retries after partial writes and EINTR; any other error, or a zero-byte write,
        // latches ok_ false, and later writes then do nothing.
        while (ok_ && fd_ >= 0 && done < bytes.size()) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok_ = false;
            if (n > 0) done += static_cast<std::size_t>(n);
        }
        return ok_ && fd_ >= 0;
    }
    bool close() override {
        finish();
        return ok_;
    }
    std::string failure() override {
        finish();
        // finish() runs first so that lp's exit status and log are known; the result is "printer
        // not ready", followed by the reason in parentheses when there is one.
        return "printer not ready" + (reason_.empty() ? std::string() : " (" + reason_ + ")");
    }

  private:
    // Ends the job: the pipe closed, the spooler waited for and its reason
    // read when it failed.
    void finish() {
        // The write end must be closed before waiting, otherwise lp would never see end of input
        // and waitpid would block.
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (pid_ > 0) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
            // A nonzero exit or death by a signal fails the job. The reason is lp's first logged
            // line, or else the exit status or signal number.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ok_ = false;
                reason_ = first_line_of_log();
                if (reason_.empty() && WIFEXITED(status))
                    reason_ = "lp ended with status " + std::to_string(WEXITSTATUS(status));
                else if (reason_.empty())
                    reason_ = "lp ended by signal " + std::to_string(WTERMSIG(status));
            }
        }
        // Every handle is reset, so later calls to close(), failure() or the destructor find
        // nothing more to do.
        if (log_ != nullptr) std::fclose(log_);
        log_ = nullptr;
    }
    std::string first_line_of_log() {
        std::string text;
        std::rewind(log_);
        char buf[512];
        while (text.find('\n') == std::string::npos && std::fgets(buf, sizeof buf, log_) != nullptr)
            text += buf;
        // The log is read in 512-byte pieces until a newline appears; trailing line ends and
        // spaces are trimmed, and the text is cut at the first remaining newline.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        const auto cut = text.find('\n');
        if (cut != std::string::npos) text.erase(cut);
        return text;
    }

    std::FILE* log_ = nullptr;
    pid_t pid_ = -1;
    int fd_ = -1;
    bool ok_ = true;
    std::string reason_;
};

// Code page 437 bytes above 127 as UTF-8, the rest unchanged.
class Utf8Sink : public PrinterSink {
  public:
    explicit Utf8Sink(std::unique_ptr<PrinterSink> inner) : inner_(std::move(inner)) {}
    bool write(std::string_view bytes) override {
        out_.clear();
        for (char c : bytes) {
            const auto b = static_cast<std::uint8_t>(c);
            if (b < 0x80)
                out_ += c;
            else
                cp437::append_utf8(out_, b);
        }
        return inner_->write(out_);
    }
    bool close() override { return inner_->close(); }
    std::string failure() override { return inner_->failure(); }

  private:
    std::unique_ptr<PrinterSink> inner_;
    std::string out_;
};

}  // namespace

std::unique_ptr<PrinterSink> open_spooler() {
    // A spooler that ends early must not end this program with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    auto spooler = std::make_unique<SpoolerSink>();
    if (!spooler->start()) return nullptr;
    return std::make_unique<Utf8Sink>(std::move(spooler));
}

void PrinterStream::attach(std::unique_ptr<PrinterSink> sink) {
    sink_ = std::move(sink);
    detach_failure_.clear();
    row_ = col_ = 0;
}

bool PrinterStream::detach() {
    if (!sink_) return true;
    bool ok = sink_->close();
    // The reason is read before reset() destroys the sink, which is what keeps it available to
    // failure().
    if (!ok) detach_failure_ = sink_->failure();
    sink_.reset();
    return ok;
}

std::string PrinterStream::failure() {
    if (sink_) return sink_->failure();
    return detach_failure_.empty() ? "printer not ready" : detach_failure_;
}

bool PrinterStream::put(std::string_view bytes) {
    return sink_ && sink_->write(bytes);
}

bool PrinterStream::eject() {
    // Form feed and then carriage return start a new page with the head at column 0, matching the
    // reset position.
    row_ = col_ = 0;
    return put("\f\r");
}

bool PrinterStream::move_to(int row, int col) {
    // The head cannot move up, so an earlier row first ejects to a new page and then moves down
    // from row 0.
    if (row < row_ && !eject()) return false;
    std::string bytes;
    if (row > row_) {
        for (; row_ < row; ++row_) bytes += "\r\n";
        col_ = 0;
    }
    if (col < col_) {
        bytes += '\r';
        col_ = 0;
    }
    // From row 2, column 10, move_to(4, 5) sends "\r\n\r\n" and five spaces, ending at row 4,
    // column 5.
    bytes.append(static_cast<std::size_t>(col > col_ ? col - col_ : 0), ' ');
    if (col > col_) col_ = col;
    return bytes.empty() || put(bytes);
}

bool PrinterStream::say(int row, int col, std::string_view text) {
    if (!move_to(row, col < 0 ? 0 : col)) return false;
    // The column advances by the text's byte count.
    col_ += static_cast<int>(text.size());
    return text.empty() || put(text);
}

// The position is tracked from the bytes passed through, so later say() calls start from wherever
// streamed text left the head; every byte other than \n, \r and \f counts as one column.
bool PrinterStream::stream(std::string_view text) {
    for (char c : text) {
        if (c == '\n') {
            ++row_;
            col_ = 0;
        } else if (c == '\r') {
            col_ = 0;
        } else if (c == '\f') {
            row_ = col_ = 0;
        } else {
            ++col_;
        }
    }
    return text.empty() || put(text);
}

}  // namespace tipsmith
