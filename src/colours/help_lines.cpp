/*
 * Gives the colour editor access to the table open under the alias HELP. Every method looks the
 * table up through table() and returns 0, empty, false or a default identity when the table is
 * absent. fields caches the HelpFields of the last table it was given. Reads go either through the
 * table (stored_text, records) or straight to the file's bytes (disk_records), so that the two can
 * be compared. Each record move adds to records_read_, and open_help_lines opens the table and
 * places the pointer on the first help line.
 */
#include "colours/help_lines.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "help_database/cell_ops.h"
#include "help_database/heading_rule.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"

namespace tipsmith {

Table* HelpLines::table() const {
    return rt_.areas.table("HELP");
}

const HelpFields& HelpLines::fields(const Table& t) const {
    // Found again only when the viewer has given the editor another table.
    if (&t != fields_of_) {
        fields_ = HelpFields(t);
        fields_of_ = &t;
    }
    return fields_;
}

bool HelpLines::open() const {
    const Table* t = table();
    return t != nullptr && fields(*t).has_text();
}

long HelpLines::recno() const {
    const Table* t = table();
    return t ? t->RECNO() : 0;
}

long HelpLines::last() const {
    const Table* t = table();
    return t ? t->LASTREC() : 0;
}

bool HelpLines::at_end() const {
    const Table* t = table();
    return t == nullptr || t->eof();
}

long HelpLines::last_visible() {
    Table* t = table();
    if (t == nullptr) return 0;
    ++records_read_;
    // At the bottom, eof means the table has no visible record, so 0 is returned.
    t->GO_BOTTOM();
    return t->eof() ? 0 : t->RECNO();
}

void HelpLines::go(long rec) {
    if (Table* t = table()) {
        ++records_read_;
        t->GOTO(rec);
    }
}

void HelpLines::skip(long n) {
    if (Table* t = table()) {
        ++records_read_;
        t->SKIP(n);
    }
}

std::string_view HelpLines::text() const {
    const Table* t = table();
    if (t == nullptr || t->eof()) return {};
    return fields(*t).current(*t).text;
}

// The text is cut to 144 bytes. An odd length gets a pad attribute byte, then blank cells fill out
// to 72. For example, 141 bytes become 142 bytes, which is 71 cells, and one blank cell is added.
// At end of file the result is 72 blank cells.
std::string HelpLines::cells(std::uint8_t pad_attr) const {
    std::string out(text().substr(0, kBytes));
    if (out.size() % 2 != 0) out += static_cast<char>(pad_attr);
    return out +
           blank_cells(kCells - static_cast<int>(out.size() / 2), static_cast<char>(pad_attr));
}

bool HelpLines::is_heading(std::string_view HEAD_TAG) const {
    return tipsmith::is_heading(text(), HEAD_TAG);
}

void HelpLines::write_cells(std::string_view cells) {
    Table* t = table();
    if (t == nullptr || t->eof()) return;
    const int i = fields(*t).text_index();
    if (i < 0) return;
    // Only the line's own bytes change: a field wider than a line keeps the
    // rest, a narrower one takes what fits.
    std::string value(t->field_view(i));
    // For example, a 160-byte field takes 144 cell bytes and keeps its last 16 bytes, while a
    // 100-byte field takes only the first 100 bytes.
    const std::size_t n = std::min(value.size(), cells.size());
    value.replace(0, n, cells.substr(0, n));
    t->REPLACE_AT(i, value);
    t->sync();
}

std::string HelpLines::stored_text() const {
    const Table* t = table();
    if (t == nullptr || t->eof()) return {};
    const int i = fields(*t).text_index();
    return i < 0 ? std::string() : std::string(t->field_view(i));
}

FileIdentity HelpLines::identity() const {
    const Table* t = table();
    return t == nullptr ? FileIdentity{} : t->identity();
}

FileIdentity HelpLines::disk_identity() const {
    const Table* t = table();
    return t == nullptr ? FileIdentity{} : file_identity(t->path());
}

bool HelpLines::replaced_on_disk() const {
    const Table* t = table();
    if (t == nullptr) return false;
    // Only the device and the inode are compared, so a file rewritten in place does not count as
    // replaced.
    const FileIdentity open = t->identity(), now = file_identity(t->path());
    return open.device != now.device || open.inode != now.inode;
}

std::vector<std::string> HelpLines::records() {
    std::vector<std::string> out;
    Table* t = table();
    if (t == nullptr) return out;
    const long at = t->RECNO();
    // Each record is read in turn, then the pointer goes back to where it was. The whole pass adds
    // LASTREC to the counter at once.
    for (long r = 1; r <= t->LASTREC(); ++r) {
        t->GOTO(r);
        out.push_back(t->record());
    }
    t->GOTO(at);
    records_read_ += t->LASTREC();
    return out;
}

std::vector<std::string> HelpLines::disk_records() const {
    std::vector<std::string> out;
    const Table* t = table();
    if (t == nullptr) return out;
    std::ifstream in(t->path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12) return out;
    auto byte = [&](std::size_t i) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[i]));
    };
    // Little-endian fields of the dBASE header: the record count at byte 4, the header length at
    // byte 8 and the record length at byte 10.
    const std::size_t count = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
    const std::size_t header = byte(8) | byte(9) << 8, length = byte(10) | byte(11) << 8;
    if (length == 0) return out;
    // The loop stops at the count, or at the first record the file cannot hold in full, so a
    // truncated file yields fewer records.
    for (std::size_t r = 0; r < count && header + (r + 1) * length <= bytes.size(); ++r)
        out.push_back(bytes.substr(header + r * length, length));
    return out;
}

std::string HelpLines::text_in(std::string_view record) const {
    const Table* t = table();
    if (t == nullptr) return {};
    const HelpFields& f = fields(*t);
    const auto at = static_cast<std::size_t>(f.text_offset());
    // An offset past the end of the record gives "", and substr clamps a field that runs past the
    // end.
    if (f.text_index() < 0 || at >= record.size()) return {};
    return std::string(record.substr(at, static_cast<std::size_t>(f.text_length())));
}

void HelpLines::put_records(const std::vector<std::string>& records) {
    Table* t = table();
    if (t == nullptr) return;
    // The rebuild writes each given record into the new file, in order.
    t->rebuild([&](DbfFile&, DbfFile& into) {
        for (const std::string& r : records) into.append(r);
    });
}

long open_help_lines(Runtime& rt) {
    WorkAreas& areas = rt.areas;
    areas.select_free();
    areas.USE(rt.settings.HPATH + "help.dat");
    Table& help = areas.current();
    const HelpFields fields(help);
    // A table without a TEXT field returns 0 and stays open.
    if (!fields.has_text()) return 0;
    // The pointer stops on the first record whose TEXT begins with "#".
    help.LOCATE([&](const Table& t) { return begins_with_hash(fields.current(t).text); });
    return help.RECNO();
}

}  // namespace tipsmith
