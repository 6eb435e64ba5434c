#pragma once
// The table open in one work area: its file, alias, record pointer and the
// end-of-file, beginning-of-file and found flags, with the xBase meanings:
// records count from 1; at end of file RECNO() is the last record + 1 and the
// fields read as blanks; SKIP past the end stops there with eof(), SKIP
// before the first record stays on it with BOF(); an empty table is at end
// of file and at its beginning at once. While deleted records are hidden
// (the run switch of WorkAreas), GO TOP, GO BOTTOM, SKIP and every scan pass
// over them; GOTO does not.
//
// Commands keep their xBase names (USE, APPEND_BLANK, REPLACE, GO_TOP, ...),
// as do the functions RECNO, LASTREC, HEADER, BOF, FOUND, DELETED; end of
// file is eof() because <cstdio> defines EOF as a macro.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/dbf_file.h"

namespace tipsmith {

class Table {
  public:
    using Condition = std::function<bool(const Table&)>;
    using Action = std::function<void(Table&)>;

    // `hide_deleted` is the run switch, owned by the work areas.
    Table(DbfFile file, std::string alias, const bool& hide_deleted);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    // Writes back a changed current record; failures are seen only through close().
    ~Table();

    const std::string& alias() const { return alias_; }
    const std::string& path() const { return file_.path(); }
    bool read_only() const { return file_.read_only(); }
    FileIdentity identity() const { return file_.identity(); }
    const std::vector<RecordField>& fields() const { return file_.fields(); }
    // Index of the field (any case), or -1.
    int field_index(std::string_view name) const { return file_.field_index(name); }

    long RECNO() const { return recno_; }
    long LASTREC() const { return file_.record_count(); }
    int HEADER() const { return file_.header_length(); }
    bool eof() const { return eof_; }
    bool BOF() const { return bof_; }
    bool FOUND() const { return found_; }
    bool DELETED() const { return !eof_ && rec_[0] == '*'; }

    // Field values of the current record. Unknown fields throw SystemError
    // (Undef, "variable not found"): a misspelt field name is a program fault.
    std::string field(std::string_view name) const;
    std::string_view field_view(int index) const;
    double number(std::string_view name) const;
    bool logical(std::string_view name) const;
    // The whole current record, deletion flag first.
    const std::string& record() const { return rec_; }

    void GO_TOP();
    void GO_BOTTOM();
    void GOTO(long n);  // outside 1..LASTREC(): end of file
    void SKIP(long n = 1);

    // Adds a blank record and makes it current.
    void APPEND_BLANK();
    // Stores a value in a field of the current record: text is cut or
    // blank-padded to the field width; a number is written right-aligned with
    // the field's decimals (asterisks when it does not fit). Nothing happens
    // at end of file.
    void REPLACE(std::string_view name, std::string_view value);
    void REPLACE(std::string_view name, const char* value) {
        REPLACE(name, std::string_view(value));
    }
    void REPLACE(std::string_view name, double value);
    void REPLACE_AT(int index, std::string_view value);
    void DELETE();
    void RECALL();
    // Drops the records marked deleted; the table is rebuilt beside the file
    // and renamed into place. Ends at the top.
    void PACK();
    // Drops all records, the same way.
    void ZAP();
    // Replaces all records by those `fill` appends to `rebuilt`, reading the
    // present ones from `old`, in one step: the new file takes the whole
    // header (so marks in it survive), is built beside the table and renamed
    // into place once complete. A failure leaves the table as it was. Ends at
    // the top.
    void rebuild(const std::function<void(DbfFile& old, DbfFile& rebuilt)>& fill);

    // From the first record, the first record that meets `cond`: FOUND() and
    // there, or end of file. CONTINUE goes on from the next record.
    void LOCATE(Condition cond);
    void CONTINUE();
    // Records meeting `cond` (all when empty), from the first; ends at end of file.
    long COUNT(const Condition& cond = {});
    // Runs `action` on every record that meets `cond` (all when empty), from
    // the first record; ends at end of file.
    void scan(const Condition& cond, const Action& action);
    // Runs `action` from the current record for as long as `cond` holds; ends
    // on the first record where it does not, or at end of file.
    void scan_while(const Condition& cond, const Action& action);

    // A new table at `path` (resolved) with this structure, holding the
    // records from the first (or, with `while_cond`, from the current record
    // while it holds), deletion marks kept. Replaces an existing file only
    // once complete.
    void copy_to(std::string_view path, const Condition& while_cond = {});
    // Appends the records of the table at `path`, fields matched by name,
    // deletion marks kept; ends on the last record appended.
    void append_from(std::string_view path);
    // Fixed-width text: per record the fields at full width, in order, no
    // deletion byte, then CR LF; nothing after the last.
    void copy_to_text(std::string_view path);
    // Reads fixed-width lines into new records: a line fills the fields in
    // order (cut when long, blanks when short); CR or LF ends a line (CR LF
    // is one line end); bytes 0 are skipped; byte 26 or the end of the file
    // ends the input; a last line without a line end is read. A missing file
    // is an open error.
    void append_from_text(std::string_view path);

    // Writes everything pending to the file.
    void flush();
    // Writes everything pending and has it put on the disk (see DbfFile::sync).
    void sync();
    // Flushes and closes; throws on a failed write.
    void close();

  private:
    bool hidden(std::string_view rec) const { return hide_deleted_ && rec[0] == '*'; }
    void check_writable() const;  // a table open for reading only is not changed
    void store();                 // current record back to the file, if changed
    void load(long recno);        // makes recno current (or end of file)
    void to_eof();
    bool seek_visible(long from, int step);  // first visible record from `from`
    const RecordField& field_def(std::string_view name) const;
    void replace_file(DbfFile&& rebuilt);

    DbfFile file_;
    std::string alias_;
    const bool& hide_deleted_;
    std::string rec_;
    long recno_ = 1;
    bool eof_ = true;
    bool bof_ = true;
    bool found_ = false;
    bool dirty_ = false;
    Condition locate_;
};

// Fields of a new table listed by a structure table: one record per field
// with FIELD_NAME, FIELD_TYPE, FIELD_LEN and FIELD_DEC (a character field's
// length is FIELD_LEN + 256 * FIELD_DEC).
std::vector<FieldDef> structure_fields(Table& structure);
// The fields of a structure table.
const std::vector<FieldDef>& structure_table_fields();

}  // namespace tipsmith
