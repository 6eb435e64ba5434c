#pragma once
// Positioned output to the printer or a print file as a plain byte stream:
// printing starts at row 0, column 0; a later row sends CR LF per row and
// resets the column; moving right sends blanks; an earlier column of the same
// row sends CR and then blanks; an eject sends FF CR and resets to 0, 0; a
// row above the current one ejects first.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tipsmith {

// Where the bytes go. Destroying a sink without close() abandons the job:
// a sink that can (a print file built beside its name) leaves nothing behind.
class PrinterSink {
  public:
    virtual ~PrinterSink() = default;
    // Writes the bytes; false when the printer or file did not take them.
    virtual bool write(std::string_view bytes) = 0;
    // Finishes the job; false when it failed.
    virtual bool close() = 0;
    // Once a write or the close failed: what failed and why, in words.
    virtual std::string failure() { return "printer not ready"; }
};

// The system spooler (`lp`); null when it cannot be started. A job that
// fails says "printer not ready" with the spooler's own reason (its first
// line on stderr, else how it ended). A print queue
// takes text in the locale's character set, so the code page 437 characters
// above 127 (the box-drawing ones above all) go to it in their UTF-8 forms;
// every byte below 128 (form feeds, line ends, blanks) passes unchanged.
std::unique_ptr<PrinterSink> open_spooler();
// Collects the bytes in memory, for tests.
class MemoryPrinterSink : public PrinterSink {
  public:
    bool write(std::string_view bytes) override {
        data += bytes;
        return !fail;
    }
    bool close() override { return !fail; }
    std::string data;
    bool fail = false;
};

class PrinterStream {
  public:
    void attach(std::unique_ptr<PrinterSink> sink);
    bool attached() const { return sink_ != nullptr; }
    // Closes the sink; false when the job failed.
    bool detach();
    // What the last failure of the attached sink (or of the one detached
    // last) was, in words.
    std::string failure();
    // Drops the sink without finishing its job.
    void abandon() { sink_.reset(); }
    PrinterSink* sink() { return sink_.get(); }

    // Each returns false when the sink refused the bytes.
    bool say(int row, int col, std::string_view text);
    bool eject();
    bool stream(std::string_view text);  // unpositioned output copied to the printer

    int row() const { return row_; }
    int col() const { return col_; }

  private:
    bool move_to(int row, int col);
    bool put(std::string_view bytes);

    std::unique_ptr<PrinterSink> sink_;
    std::string detach_failure_;
    int row_ = 0;
    int col_ = 0;
};

}  // namespace tipsmith
