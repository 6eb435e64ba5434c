#pragma once
// Reads HELP.TXT as the fixed-width text import does: each line fills a
// record of 150 columns that starts blank (TEXT 1-72, PRINTCODES 73-78,
// HUE 79-150); CR, LF or CR LF ends a line; NUL bytes are skipped; columns
// past 150 are dropped; byte 26 or the end of the file ends the input, and a
// line cut short by either is still read when it holds anything.
//
// A text in UTF-8 (by CHARSET=, or found so under AUTO) is read alike, its
// lines split at the same bytes; then each line's characters become code
// page 437 bytes and the 150 columns count characters. A byte-order mark at
// the start is skipped.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpdb/help_text_charset.h"
#include "helpdb/hue_code.h"
#include "runtime/runtime.h"

namespace tipsmith {

constexpr int kPrintcodesColumn = 72;       // 0-based start of PRINTCODES
constexpr int kHueColumn = 78;              // 0-based start of HUE
constexpr std::size_t kHelpTextLine = 150;  // columns of a HELP.TXT line

// A line of HELP.TXT that compiles otherwise than its author meant.
struct ReadNotice {
    enum Kind {
        kNoCp437Form,     // characters that code page 437 does not have, read as "?"
        kNotUtf8,         // bytes that are not UTF-8, read as "?"
        kLineCut,         // longer than 150 columns: the rest is dropped
        kTextInCodes,     // text past column 72 that is no print code and colour code
        kNoContextKey,    // a heading with nothing in columns 39 to 72 (detail: the name)
        kTabInHeading,    // a heading holding a tab
        kNameTooLong,     // a name running past column 38 (detail: the name, other: the spill)
        kNotAHeading,     // "$$" in columns 2 and 3 without "#" in column 1
        kSameKey,         // a context key of an earlier heading (detail; other_line)
        kKeyInKey,        // a context key inside another topic's key (detail in other, at
                          // other_line)
        kUnknownSeeAlso,  // a See-also item naming no topic (detail: the item)
    };
    ReadNotice() = default;
    ReadNotice(long line, Kind kind, std::string detail = {}, std::string other = {},
               long other_line = 0)
        : line(line),
          kind(kind),
          detail(std::move(detail)),
          other(std::move(other)),
          other_line(other_line) {}

    long line = 0;  // in HELP.TXT, from 1
    Kind kind = kNoCp437Form;
    std::string detail;
    std::string other;
    long other_line = 0;
};

// How HELP.TXT was read.
struct TextReading {
    bool utf8 = false;
    std::vector<ReadNotice> notices;  // in line order
    bool no_topic = false;            // no topic heading found (set by the compile)
};

class HelpTextReader {
  public:
    // Reads `path` (resolved) whole, in the character set `charset` decides.
    // Throws SystemError: Open when it cannot be opened, Db when it cannot be read.
    explicit HelpTextReader(const std::string& path, Charset charset = Charset::CP437);
    HelpTextReader(const HelpTextReader&) = delete;
    HelpTextReader& operator=(const HelpTextReader&) = delete;

    // The next line: at most 150 bytes, the columns it leaves out being
    // blanks. False at the end of the input. The view stays valid as long
    // as the reader.
    bool next(std::string_view& line);
    // The line number (from 1) of the last line returned.
    long line_number() const { return lines_; }
    // Whether the text is read as UTF-8, and the lines read so far that lost
    // characters.
    const TextReading& reading() const { return reading_; }

  private:
    std::string path_;
    const char* data_ = nullptr;  // the file's bytes
    std::size_t size_ = 0;
    std::string read_;  // the bytes
    std::size_t pos_ = 0;
    bool done_ = false;
    long lines_ = 0;
    std::deque<std::string> mended_;  // lines that held NUL bytes, without them
    TextReading reading_;
    // The lines of a UTF-8 text in code page 437, one after the other; never
    // longer than the file, so reserved once, it never moves.
    std::string decoded_;
};

// A line as its 150 columns, blanks where it is short.
std::string full_columns(std::string_view line);

}  // namespace tipsmith
