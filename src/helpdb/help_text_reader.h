#pragma once
// Reads HELP.TXT as the fixed-width text import does: each line fills a
// record of 150 columns that starts blank (TEXT 1-72, PRINTCODES 73-78,
// HUE 79-150); CR, LF or CR LF ends a line; NUL bytes are skipped; columns
// past 150 are dropped; byte 26 or the end of the file ends the input, and a
// line cut short by either is still read when it holds anything.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "helpdb/hue_code.h"

namespace tipsmith {

constexpr int kPrintcodesColumn = 72;       // 0-based start of PRINTCODES
constexpr int kHueColumn = 78;              // 0-based start of HUE
constexpr std::size_t kHelpTextLine = 150;  // columns of a HELP.TXT line

class HelpTextReader {
  public:
    // Reads `path` (resolved) whole.
    // Throws SystemError: Open when it cannot be opened, Db when it cannot be read.
    explicit HelpTextReader(const std::string& path);
    HelpTextReader(const HelpTextReader&) = delete;
    HelpTextReader& operator=(const HelpTextReader&) = delete;

    // The next line: at most 150 bytes, the columns it leaves out being
    // blanks. False at the end of the input. The view stays valid as long
    // as the reader.
    bool next(std::string_view& line);
    // The line number (from 1) of the last line returned.
    long line_number() const { return lines_; }

  private:
    std::string path_;
    const char* data_ = nullptr;  // the file's bytes
    std::size_t size_ = 0;
    std::string read_;  // the bytes
    std::size_t pos_ = 0;
    bool done_ = false;
    long lines_ = 0;
    std::deque<std::string> mended_;  // lines that held NUL bytes, without them
};

// A line as its 150 columns, blanks where it is short.
std::string full_columns(std::string_view line);

}  // namespace tipsmith
