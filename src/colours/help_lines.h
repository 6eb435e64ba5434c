#pragma once
// The help lines of HELP.DAT as the colour editor works on them: the table
// open under the alias HELP, its record pointer, and the TEXT of a line as a
// cell string of 72 cells. The table is looked up by its alias at every
// call, since the help viewer closes and reopens it while the editor waits.
#include <string>
#include <string_view>

#include "help_database/help_record.h"
#include "runtime/runtime.h"

namespace tipsmith {

class Table;

class HelpLines {
  public:
    static constexpr int kCells = 72;
    static constexpr int kBytes = 2 * kCells;

    explicit HelpLines(Runtime& rt) : rt_(rt) {}

    // Whether HELP is open with a TEXT field.
    bool open() const;

    long recno() const;
    // The last record number (0 when HELP is not open).
    long last() const;
    bool at_end() const;
    // The last visible record, or 0 when there is none.
    long last_visible();

    // Record moves, each counted as one record read.
    void go(long rec);
    void skip(long n);

    // The current record's TEXT as exactly kBytes bytes: a shorter field is
    // padded with blank cells in `pad_attr`, a longer one cut. Blanks at end
    // of file.
    std::string cells(std::uint8_t pad_attr) const;
    // Whether the current record is a topic heading by HEAD_TAG.
    bool is_heading(std::string_view HEAD_TAG) const;

    // Replaces the current record's TEXT and makes the change durable before
    // returning: written, and synced to the disk.
    void write_cells(std::string_view cells);

    // Record moves made so far.
    long records_read() const { return records_read_; }

  private:
    Table* table() const;
    const HelpFields& fields(const Table& t) const;
    std::string_view text() const;

    Runtime& rt_;
    long records_read_ = 0;
    mutable HelpFields fields_;
    mutable const Table* fields_of_ = nullptr;
};

// Opens HPATH + "help.dat" in a free work area, under the alias HELP, for
// the colour editor: the record pointer on the first help line (the first
// record whose TEXT begins with "#"; end of file when there is none).
// Returns that record number, FIRST_REC, or 0 when the table has no TEXT
// field (it is left open for the caller to close). Failures to open are
// SystemError, as for any USE.
long open_help_lines(Runtime& rt);

}  // namespace tipsmith
