#pragma once
// Reads HELP.TXT as the fixed-width text import does: each line fills a
// record of 150 columns that starts blank (TEXT 1-72, PRINTCODES 73-78,
// HUE 79-150); CR, LF or CR LF ends a line; NUL bytes are skipped; columns
// past 150 are dropped; byte 26 or the end of the file ends the input, and a
// line cut short by either is still read when it holds anything.
#include <cstddef>
#include <string>
#include <string_view>

#include "helpdb/hue_code.h"

namespace tipsmith {

constexpr int kPrintcodesColumn = 72;       // 0-based start of PRINTCODES
constexpr int kHueColumn = 78;              // 0-based start of HUE
constexpr std::size_t kHelpTextLine = 150;  // columns of a HELP.TXT line

class HelpTextReader {
  public:
    // Opens `path` (resolved); throws SystemError (Open) when it cannot.
    explicit HelpTextReader(const std::string& path);
    ~HelpTextReader();
    HelpTextReader(const HelpTextReader&) = delete;
    HelpTextReader& operator=(const HelpTextReader&) = delete;

    // The next line as 150 columns, or false at the end of the input.
    // Throws SystemError (Db) on a read error.
    bool next(std::string& line);
    // The line number (from 1) of the last line returned.
    long line_number() const { return lines_; }

  private:
    int fill();  // -1 at end of file

    int fd_ = -1;
    std::string path_;
    std::string buf_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool done_ = false;
    bool skip_lf_ = false;  // the last line ended with CR: a LF right after is part of it
    long lines_ = 0;
};

}  // namespace tipsmith
