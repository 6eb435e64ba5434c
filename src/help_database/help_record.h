#pragma once
// The records of the help database read through its two fields: TEXT (a
// help line's cell string of 72 cells, or the plain text of an index record)
// and PRINTCODES. The fields are found once per open table (HelpFields), and
// a record is taken apart once (HelpRecord), so no reader looks them up by
// name again.
#include <string_view>

namespace tipsmith {

class DbfFile;
class Table;

// One record: views into the bytes it was read from, valid as long as they are.
struct HelpRecord {
    std::string_view text;        // "" when the table has no TEXT field
    std::string_view printcodes;  // "" when it has no PRINTCODES field
    bool deleted = false;         // the deletion flag is set
};

class HelpFields {
  public:
    static constexpr std::string_view kText = "TEXT";
    static constexpr std::string_view kPrintcodes = "PRINTCODES";

    HelpFields() = default;  // a table without either field
    explicit HelpFields(const DbfFile& db);
    explicit HelpFields(const Table& table);

    bool has_text() const { return text_ >= 0; }
    bool has_printcodes() const { return printcodes_ >= 0; }
    // Field numbers for Table::field_view and REPLACE_AT; -1 for a missing field.
    int text_index() const { return text_; }
    int printcodes_index() const { return printcodes_; }
    // Where TEXT stands in a record: byte offset and length (0 and 0 without it).
    int text_offset() const { return text_offset_; }
    int text_length() const { return text_len_; }

    // `record` (the raw bytes, deletion flag first) taken apart.
    HelpRecord read(std::string_view record) const;
    // The current record of `table`.
    HelpRecord current(const Table& table) const;

    // Throw SystemError for the first of the fields the table lacks, as
    // reading that field by name does: TEXT only, or TEXT and PRINTCODES.
    void require_text(const Table& table) const;
    void require_both(const Table& table) const;
    // For a table held as a file: Undef, "variable not found", naming the
    // file and the field.
    void require_both(const DbfFile& db) const;

  private:
    template <class Fields>
    void find(const Fields& fields);

    int text_ = -1;
    int printcodes_ = -1;
    int text_offset_ = 0, text_len_ = 0;
    int codes_offset_ = 0, codes_len_ = 0;
};

}  // namespace tipsmith
