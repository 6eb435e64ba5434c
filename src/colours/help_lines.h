#pragma once
// The help lines of HELP.DAT as the colour editor works on them: the table
// open under the alias HELP, its record pointer, and the TEXT of a line as a
// cell string of 72 cells. The table is looked up by its alias at every
// call, since the help viewer closes and reopens it while the editor waits.
#include <string>
#include <string_view>
#include <vector>

#include "help_database/help_record.h"
#include "platform/tables/file_names.h"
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

    // The current record's whole TEXT field as stored ("" at end of file).
    std::string stored_text() const;
    // Whether the file now at the table's path is another than the one open:
    // replaced since it was opened (a compile builds HELP.DAT anew).
    bool replaced_on_disk() const;
    // The open file's identity, and that of the file now at its path
    // (default when HELP is not open).
    FileIdentity identity() const;
    FileIdentity disk_identity() const;
    // Every record as stored, deletion flag first.
    std::vector<std::string> records();
    // The records as the file at the table's path holds them now, read past
    // the table's buffers: what another program may have written since.
    std::vector<std::string> disk_records() const;
    // The TEXT field of a record as records() gives it.
    std::string text_in(std::string_view record) const;
    // Replaces every record by `records` in one step, as an import writes:
    // built beside the file, synced and renamed into place.
    void put_records(const std::vector<std::string>& records);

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
