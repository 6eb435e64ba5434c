/*
 * Keeps screen captures in the capture table and reads them back bounded by the fields actually
 * present. create_capture_table builds the table from a scratch structure table inside a
 * PrivateDir, which is erased when the function returns. store_capture and delete_capture change
 * records. capture_guarded wraps table work in a retry loop through the error router or row 0.
 * CaptureTableScope takes a free work area for the table, and its table() reselects that area on
 * each call; the work area of entry is selected again by close() or the destructor.
 */
#include "viewer/capture_table.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/console/keys.h"
#include "platform/tables/field_def.h"
#include "platform/tables/file_names.h"
#include "platform/tables/table.h"
#include "platform/tables/work_areas.h"
#include "screen_kit/saved_rect.h"
#include "screen_kit/window_effects.h"

namespace tipsmith {
namespace {

constexpr std::uint8_t kBlankAttr = 7;

// Blanks and NULs both count as padding at the end of a field.
std::string_view trim_right(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// A whole number of a numeric field: leading and trailing blanks allowed,
// an optional sign, digits; anything else reads as 0.
int field_number(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    s = trim_right(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // More than six digits reads as 0, so n never exceeds 999999.
    if (s.empty() || s.size() > 6) return 0;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

// A private directory for scratch files, removed with everything in it when
// the scope ends.
class PrivateDir {
  public:
    // mkdtemp replaces the XXXXXX with a unique name and creates the directory. An empty TMPDIR
    // falls back to /tmp like an unset one.
    PrivateDir() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tipsmith-grab-XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr)
            throw SystemError(ErrorClass::Open, "open error", "CREATE",
                              std::string(captures::kStructureTable));
        path_ = tmpl;
    }
    ~PrivateDir() {
        // The structure table is erased first because rmdir removes only an empty directory.
        erase_file(file(captures::kStructureTable));
        rmdir(path_.c_str());
    }
    // Copies are deleted so the directory is removed exactly once.
    PrivateDir(const PrivateDir&) = delete;
    PrivateDir& operator=(const PrivateDir&) = delete;

    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

  private:
    std::string path_;
};

const RecordField* find_field(const Table& table, std::string_view name) {
    int i = table.field_index(name);
    // A negative field_index means the field is missing, and that gives nullptr.
    return i < 0 ? nullptr : &table.fields()[static_cast<std::size_t>(i)];
}

std::string error_line(const SystemError& e) {
    std::string msg = "Proc " + e.name + " line " + std::to_string(e.line) + ", " + e.info;
    if (!e.d1.empty()) msg += " " + e.d1;
    if (e.cls == ErrorClass::Open) msg += " (" + std::to_string(e.os_error) + ")";
    return msg;
}

// Row 0 for a failure in a host without an error router. True: try again.
bool report_on_row0(Console& con, const SystemError& e) {
    // Row 0 is saved here and restored when the function returns, after the colours are put back
    // below.
    SavedRect row0(con, 0, 0, 0, 79);
    std::string colours = con.SETCOLOR();
    con.clear_rect(0, 0, 0, 79);
    // Open errors are cut to 64 characters so the question at column 65 fits.
    con.say(0, 0, error_line(e).substr(0, e.cls == ErrorClass::Open ? 64 : 80));
    bool retry = false;
    if (e.cls == ErrorClass::Open) {
        con.say(0, 65, "Retry (Y/N)?");
        // Only Y or N, in either case, ends the question; other keys are read and ignored.
        for (;;) {
            int k = con.INKEY(0);
            if (k == 'Y' || k == 'y') {
                retry = true;
                break;
            }
            if (k == 'N' || k == 'n') break;
        }
    } else {
        // Other error classes wait for one key and never retry.
        con.INKEY(0);
    }
    con.SETCOLOR(colours);
    return retry;
}

}  // namespace

namespace captures {

const std::vector<FieldDef>& fields() {
    // Built once. The order is the field order of the table created from it.
    static const std::vector<FieldDef> defs{
        {"SUBJECT", 'C', kSubjectLen, 0},
        {"DEPTH", 'N', 2, 0},
        {"WIDTH", 'N', 2, 0},
        {"IMAGE", 'C', kImageLen, 0},
    };
    return defs;
}

std::string path(const Runtime& rt) {
    return resolve_path(rt.settings.HPATH + "CAPTURES.DBF");
}

}  // namespace captures

Capture dummy_panel() {
    Capture c;
    c.SUBJECT = "<Dummy panel>";
    c.DEPTH = 3;
    c.WIDTH = 60;
    const std::string_view text = "You may edit this dummy panel to create a block to insert.";
    c.IMAGE.reserve(360);
    // 180 cells are 3 rows of 60. Cell 61 is row 1, column 1, so the text starts in the middle
    // row's second column. Every cell gets attribute 63.
    for (int i = 0; i < 180; ++i) {
        int at = i - 61;
        c.IMAGE += at >= 0 && at < static_cast<int>(text.size())
                       ? text[static_cast<std::size_t>(at)]
                       : ' ';
        c.IMAGE += static_cast<char>(63);
    }
    return c;
}

Capture read_capture(const Table& table) {
    Capture c;
    if (table.eof()) return c;
    const std::string& rec = table.record();
    auto bytes = [&rec](const RecordField* f) -> std::string_view {
        // Offset 0 of a record is its deletion flag (the pack below tests rec[0] for '*'), so a
        // field at offset 0 is rejected. A field past the record's end reads as empty, and one
        // running over the end is cut short.
        if (f == nullptr || f->offset < 1 || static_cast<std::size_t>(f->offset) > rec.size())
            return {};
        std::size_t len = std::min(static_cast<std::size_t>(f->len),
                                   rec.size() - static_cast<std::size_t>(f->offset));
        return std::string_view(rec).substr(static_cast<std::size_t>(f->offset), len);
    };
    c.SUBJECT = std::string(trim_right(bytes(find_field(table, "SUBJECT"))));
    const int depth = field_number(bytes(find_field(table, "DEPTH")));
    // The stored WIDTH, even above 80, is the row stride of the stored image. Only c.WIDTH is
    // clamped. With WIDTH 90, row 1 starts at cell 90 (byte 180) and its first 80 cells are
    // copied.
    const int stride = std::max(0, field_number(bytes(find_field(table, "WIDTH"))));
    c.DEPTH = std::clamp(depth, 0, captures::kMaxDepth);
    c.WIDTH = std::min(stride, captures::kMaxWidth);
    const std::string_view image = bytes(find_field(table, "IMAGE"));
    c.IMAGE.reserve(static_cast<std::size_t>(c.DEPTH * c.WIDTH * 2));
    for (int r = 0; r < c.DEPTH; ++r) {
        for (int col = 0; col < c.WIDTH; ++col) {
            std::size_t at = (static_cast<std::size_t>(r) * static_cast<std::size_t>(stride) +
                              static_cast<std::size_t>(col)) *
                             2;
            // Both bytes of the cell must lie in the field; otherwise a blank cell is made.
            if (at + 1 < image.size()) {
                c.IMAGE.append(image.substr(at, 2));
            } else {
                c.IMAGE += ' ';
                c.IMAGE += static_cast<char>(kBlankAttr);
            }
        }
    }
    return c;
}

std::string shown_subject(std::string_view subject) {
    std::string s(subject);
    for (char& ch : s) {
        unsigned char u = static_cast<unsigned char>(ch);
        if (u < 32 || u == 127) ch = ' ';
    }
    return s;
}

bool is_capture_table(const Table& table) {
    const RecordField* subject = find_field(table, "SUBJECT");
    const RecordField* depth = find_field(table, "DEPTH");
    const RecordField* width = find_field(table, "WIDTH");
    const RecordField* image = find_field(table, "IMAGE");
    return subject != nullptr && subject->type == 'C' && depth != nullptr && depth->type == 'N' &&
           depth->len >= 2 && width != nullptr && width->type == 'N' && width->len >= 2 &&
           image != nullptr && image->type == 'C' && image->len >= captures::kImageLen;
}

void create_capture_table(Runtime& rt) {
    WorkAreas& areas = rt.areas;
    // The work area of entry is selected again after the structure table is closed, so the new
    // table opens there.
    const int area = areas.SELECT();
    PrivateDir dir;
    const std::string structure = dir.file(captures::kStructureTable);
    // The structure table becomes the current table; one record per field is appended to it.
    areas.create_structure(structure, "_GRABTMP");
    Table& st = areas.current();
    for (const FieldDef& f : captures::fields()) {
        st.APPEND_BLANK();
        st.REPLACE("FIELD_NAME", f.name);
        st.REPLACE("FIELD_TYPE", std::string(1, f.type));
        // A character field longer than 255 is listed as its length modulo
        // 256 with the rest in the decimals: 4000 is 160 and 15.
        st.REPLACE("FIELD_LEN", static_cast<double>(f.type == 'C' ? f.len % 256 : f.len));
        st.REPLACE("FIELD_DEC", static_cast<double>(f.type == 'C' ? f.len / 256 : f.dec));
    }
    // The structure table is closed before create_from reads it. PrivateDir erases it when the
    // function returns.
    areas.close();
    areas.select(area);
    areas.create_from(captures::path(rt), structure, captures::kAlias);
}

void add_dummy_panel(Table& table) {
    if (table.LASTREC() == 0) store_capture(table, dummy_panel());
}

long store_capture(Table& table, const Capture& capture) {
    // A record marked deleted is reused by recalling it, so stores after deletions do not grow the
    // table.
    table.LOCATE([](const Table& t) { return t.DELETED(); });
    if (table.FOUND())
        table.RECALL();
    else
        table.APPEND_BLANK();
    table.REPLACE("IMAGE", capture.IMAGE);
    table.REPLACE("DEPTH", static_cast<double>(capture.DEPTH));
    table.REPLACE("WIDTH", static_cast<double>(capture.WIDTH));
    table.REPLACE("SUBJECT", capture.SUBJECT);
    return table.RECNO();
}

CaptureDeletion delete_capture(Runtime& rt, Table& table, long recno, std::string_view subject) {
    if (!FLASH(rt, "Please confirm - delete (Y/-)?", true)) return CaptureDeletion::kDeclined;
    const int field = table.field_index("SUBJECT");
    // The record must still exist in range before it is read.
    if (field < 0 || recno < 1 || recno > table.LASTREC()) return CaptureDeletion::kNotFound;
    table.GOTO(recno);
    // Both sides are compared with trailing blanks cut and the stored subject in its shown form,
    // so `subject` is expected as shown_subject gave it.
    if (table.DELETED() ||
        trim_right(shown_subject(trim_right(table.field_view(field)))) != trim_right(subject))
        return CaptureDeletion::kNotFound;
    // The record is left out of a table rebuilt beside the file, never
    // marked in place first: a kill leaves the old table or the packed one,
    // and a failed pack leaves the capture where it was.
    const long gone = recno;
    const bool packed = capture_guarded(rt, [&] {
        table.rebuild([gone](DbfFile& old, DbfFile& packed_table) {
            for (std::uint32_t r = 1; r <= old.record_count(); ++r) {
                std::string_view rec = old.read(r);
                // Records already marked deleted are dropped too, so the pack removes them along
                // with `gone`.
                if (static_cast<long>(r) != gone && rec[0] != '*') packed_table.append(rec);
            }
        });
    });
    return packed ? CaptureDeletion::kDeleted : CaptureDeletion::kFailed;
}

bool capture_guarded(Runtime& rt, const std::function<void()>& op) {
    for (;;) {
        try {
            op();
            return true;
        } catch (const SystemError& caught) {
            SystemError e = rt.located(caught);
            // The router gives an open refused by another holder back to a
            // caller that waits and tries again itself; nothing here waits,
            // so the refusal is reported with the question.
            if (e.neterr && e.model == "USE") e.model = "OPEN";
            // A false answer from the router or from row 0 gives up. Otherwise the loop runs `op`
            // again.
            if (rt.errors != nullptr) {
                if (!rt.errors->handle(e)) return false;
            } else if (!report_on_row0(rt.con, e)) {
                return false;
            }
        }
    }
}

CaptureTableScope::CaptureTableScope(Runtime& rt) : rt_(rt), entry_area_(rt.areas.SELECT()) {}

// Destructors cannot throw, so a close failure here is swallowed. The work area of entry is
// selected again in every case.
CaptureTableScope::~CaptureTableScope() {
    if (area_ > 0 && rt_.areas.in_use(area_)) {
        rt_.areas.select(area_);
        try {
            rt_.areas.close();
        } catch (const SystemError&) {
            // close() reports a failed close; on the way out of a failure
            // there is no one left to tell.
        }
    }
    rt_.areas.select(entry_area_);
}

bool CaptureTableScope::open(bool create) {
    const std::string file = captures::path(rt_);
    if (!create && !FILE(file)) return false;
    return capture_guarded(rt_, [&] {
        // A fresh area is taken on first use, or when the one kept is occupied.
        if (area_ == 0 || rt_.areas.in_use(area_)) area_ = rt_.areas.select_free();
        rt_.areas.select(area_);
        if (FILE(file))
            rt_.areas.USE(file, captures::kAlias);
        else
            create_capture_table(rt_);
        // The dummy panel goes only into a table that really has the capture fields.
        if (create && is_capture_table(rt_.areas.current())) add_dummy_panel(rt_.areas.current());
    });
}

Table& CaptureTableScope::table() {
    // Selected on every call, since other code may have changed the current area.
    rt_.areas.select(area_);
    return rt_.areas.current();
}

bool CaptureTableScope::close() {
    // Nothing open counts as closed.
    if (area_ == 0 || !rt_.areas.in_use(area_)) return true;
    rt_.areas.select(area_);
    bool closed = capture_guarded(rt_, [&] { rt_.areas.close(); });
    if (!closed) {
        try {
            // After a refused retry the close is tried once more outside the guard, so the area is
            // freed; its error has already been shown.
            rt_.areas.close();
        } catch (const SystemError&) {
            // Already reported.
        }
    }
    // area_ is cleared so the destructor does not close again.
    area_ = 0;
    rt_.areas.select(entry_area_);
    return closed;
}

}  // namespace tipsmith
