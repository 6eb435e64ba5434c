#include "platform/console/printer.h"

#include <csignal>
#include <cstdint>
#include <cstdio>

#include "platform/console/cp437.h"

namespace tipsmith {
namespace {

// A print file (closed with fclose) or the spooler's pipe (closed with
// pclose, whose status says whether the job was taken).
class StdioSink : public PrinterSink {
  public:
    StdioSink(std::FILE* f, int (*closer)(std::FILE*)) : f_(f), closer_(closer) {}
    ~StdioSink() override { close(); }
    bool write(std::string_view bytes) override {
        return f_ && std::fwrite(bytes.data(), 1, bytes.size(), f_) == bytes.size();
    }
    bool close() override {
        if (!f_) return ok_;
        ok_ = closer_(f_) == 0;
        f_ = nullptr;
        return ok_;
    }

  private:
    std::FILE* f_;
    int (*closer_)(std::FILE*);
    bool ok_ = true;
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

  private:
    std::unique_ptr<PrinterSink> inner_;
    std::string out_;
};

}  // namespace

std::unique_ptr<PrinterSink> open_spooler() {
    // A spooler that is not running makes `lp` exit non-zero; close() reports it.
    std::signal(SIGPIPE, SIG_IGN);
    std::FILE* p = popen("lp -s 2>/dev/null", "w");
    if (!p) return nullptr;
    return std::make_unique<Utf8Sink>(std::make_unique<StdioSink>(p, &pclose));
}

void PrinterStream::attach(std::unique_ptr<PrinterSink> sink) {
    sink_ = std::move(sink);
    row_ = col_ = 0;
}

bool PrinterStream::detach() {
    if (!sink_) return true;
    bool ok = sink_->close();
    sink_.reset();
    return ok;
}

bool PrinterStream::put(std::string_view bytes) {
    return sink_ && sink_->write(bytes);
}

bool PrinterStream::eject() {
    row_ = col_ = 0;
    return put("\f\r");
}

bool PrinterStream::move_to(int row, int col) {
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
    bytes.append(static_cast<std::size_t>(col > col_ ? col - col_ : 0), ' ');
    if (col > col_) col_ = col;
    return bytes.empty() || put(bytes);
}

bool PrinterStream::say(int row, int col, std::string_view text) {
    if (!move_to(row, col < 0 ? 0 : col)) return false;
    col_ += static_cast<int>(text.size());
    return text.empty() || put(text);
}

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
