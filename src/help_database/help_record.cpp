/*
 * HelpFields finds TEXT and PRINTCODES once, as index, offset and length, from either a DbfFile or
 * a Table; read then cuts a raw record into views at those offsets, and the require_ methods raise
 * the error a lookup by name would raise.
 */
#include "help_database/help_record.h"

#include <string>

#include "platform/system_error.h"
#include "platform/tables/dbf_file.h"
#include "platform/tables/table.h"

namespace tipsmith {

namespace {

std::string_view slice(std::string_view record, int offset, int len) {
    // A length of 0 (field absent) or an offset past the record's end gives an empty view; substr
    // clips a field that runs past the end.
    if (len <= 0 || static_cast<std::size_t>(offset) >= record.size()) return {};
    return record.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(len));
}

[[noreturn]] void missing(const DbfFile& db, std::string_view name) {
    throw SystemError(ErrorClass::Undef, "variable not found", "", db.path(), std::string(name));
}

}  // namespace

template <class Fields>
void HelpFields::find(const Fields& source) {
    text_ = source.field_index(kText);
    printcodes_ = source.field_index(kPrintcodes);
    const auto& fields = source.fields();
    if (text_ >= 0) {
        text_offset_ = fields[static_cast<std::size_t>(text_)].offset;
        text_len_ = fields[static_cast<std::size_t>(text_)].len;
    }
    if (printcodes_ >= 0) {
        codes_offset_ = fields[static_cast<std::size_t>(printcodes_)].offset;
        codes_len_ = fields[static_cast<std::size_t>(printcodes_)].len;
    }
}

HelpFields::HelpFields(const DbfFile& db) {
    find(db);
}

HelpFields::HelpFields(const Table& table) {
    find(table);
}

HelpRecord HelpFields::read(std::string_view record) const {
    // Byte 0 of a dBASE record is the deletion flag, and '*' marks the record deleted.
    return {slice(record, text_offset_, text_len_), slice(record, codes_offset_, codes_len_),
            !record.empty() && record[0] == '*'};
}

HelpRecord HelpFields::current(const Table& table) const {
    return read(table.record());
}

void HelpFields::require_text(const Table& table) const {
    // Reading the missing field by name through the table raises its usual error; the value it
    // returns is not used.
    if (text_ < 0) table.field(kText);
}

void HelpFields::require_both(const Table& table) const {
    require_text(table);
    if (printcodes_ < 0) table.field(kPrintcodes);
}

void HelpFields::require_both(const DbfFile& db) const {
    if (text_ < 0) missing(db, kText);
    if (printcodes_ < 0) missing(db, kPrintcodes);
}

}  // namespace tipsmith
