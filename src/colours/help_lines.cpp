#include "colours/help_lines.h"

#include <algorithm>

#include "platform/tables/work_areas.h"

namespace tipsmith {

Table* HelpLines::table() const {
    return rt_.areas.table("HELP");
}

bool HelpLines::open() const {
    const Table* t = table();
    return t != nullptr && t->field_index("TEXT") >= 0;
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
    ++records_read;
    t->GO_BOTTOM();
    return t->eof() ? 0 : t->RECNO();
}

void HelpLines::go(long rec) {
    if (Table* t = table()) {
        ++records_read;
        t->GOTO(rec);
    }
}

void HelpLines::skip(long n) {
    if (Table* t = table()) {
        ++records_read;
        t->SKIP(n);
    }
}

std::string_view HelpLines::text() const {
    const Table* t = table();
    if (t == nullptr || t->eof()) return {};
    const int i = t->field_index("TEXT");
    return i < 0 ? std::string_view{} : t->field_view(i);
}

std::string HelpLines::cells(std::uint8_t pad_attr) const {
    std::string out(text().substr(0, kBytes));
    if (out.size() % 2 != 0) out += static_cast<char>(pad_attr);
    while (out.size() < kBytes) {
        out += ' ';
        out += static_cast<char>(pad_attr);
    }
    return out;
}

bool HelpLines::begins_with(std::string_view tag) const {
    return !tag.empty() && text().starts_with(tag);
}

void HelpLines::write_cells(std::string_view cells) {
    Table* t = table();
    if (t == nullptr || t->eof()) return;
    const int i = t->field_index("TEXT");
    if (i < 0) return;
    // Only the line's own bytes change: a field wider than a line keeps the
    // rest, a narrower one takes what fits.
    std::string value(t->field_view(i));
    const std::size_t n = std::min(value.size(), cells.size());
    value.replace(0, n, cells.substr(0, n));
    t->REPLACE_AT(i, value);
    t->sync();
}

long open_help_lines(Runtime& rt) {
    WorkAreas& areas = rt.areas;
    areas.select_free();
    areas.USE(rt.settings.HPATH + "help.dat");
    Table& help = areas.current();
    const int text = help.field_index("TEXT");
    if (text < 0) return 0;
    help.LOCATE([text](const Table& t) { return t.field_view(text).starts_with('#'); });
    return help.RECNO();
}

}  // namespace tipsmith
