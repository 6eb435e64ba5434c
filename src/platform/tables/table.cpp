/*
 * Implements the record pointer of one open table over a DbfFile. The current record is held as
 * one string in rec_, deletion byte first; edits change only that copy and set dirty_. Every move
 * first calls store, which writes a changed record back unless at end of file, so a change lands
 * before the pointer leaves it. Moves go through seek_visible, load and to_eof, which keep recno_,
 * rec_ and eof_ in step. PACK, ZAP and rebuild fill a new file beside the old one and swap it in
 * through replace_file.
 */
#include "platform/tables/table.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/system_error.h"
#include "platform/tables/file_names.h"
#include "platform/tables/table_errors.h"

namespace tipsmith {

namespace {

// Only the space character is stripped, from both ends; an all-space field yields an empty string.
std::string trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return std::string(s.substr(b, e - b));
}

// `value` right-aligned in `len` characters with `dec` decimals; asterisks
// when it does not fit, as the xBase languages show an overflow.
std::string format_number(double value, int len, int dec) {
    if (value == 0) value = 0;  // no "-0"
    char buf[400];
    // %*.*f takes the width and the decimals as arguments. snprintf returns the full length even
    // when it cuts, so n > len catches overflow: 12345.6 in a field 5 wide with 1 decimal needs 7
    // characters and gives "*****". NaN and infinity also give asterisks.
    int n = std::isfinite(value) ? std::snprintf(buf, sizeof buf, "%*.*f", len, dec, value) : -1;
    if (n < 0 || n > len) return std::string(static_cast<std::size_t>(len), '*');
    return std::string(buf, static_cast<std::size_t>(n));
}

// Copies at most len bytes of value over the field and fills the rest of the field with spaces, so
// the record length never changes: "ab" in a field 5 wide becomes "ab   ".
void put_text(std::string& rec, const RecordField& f, std::string_view value) {
    std::size_t len = static_cast<std::size_t>(f.len);
    std::size_t n = std::min(len, value.size());
    rec.replace(static_cast<std::size_t>(f.offset), n, value.substr(0, n));
    if (n < len) rec.replace(static_cast<std::size_t>(f.offset) + n, len - n, len - n, ' ');
}

}  // namespace

// hide_deleted_ is kept as a reference, so the switch it names must outlive the table. GO_TOP then
// leaves the pointer on the first visible record, or at end and beginning of file at once.
Table::Table(DbfFile file, std::string alias, const bool& hide_deleted)
    : file_(std::move(file)), alias_(std::move(alias)), hide_deleted_(hide_deleted) {
    rec_ = file_.blank_record();
    GO_TOP();
}

Table::~Table() {
    try {
        // Only a record still dirty is written; close() has already run store and cleared dirty_,
        // so a closed table writes nothing here.
        store();
    } catch (...) {
        // Reported only through close().
    }
}

// An unknown name throws instead of returning -1, so every by-name read and REPLACE shares this
// one check.
const RecordField& Table::field_def(std::string_view name) const {
    int i = file_.field_index(name);
    if (i < 0) {
        SystemError e(ErrorClass::Undef, "variable not found", {}, std::string(name));
        throw e;
    }
    return file_.fields()[static_cast<std::size_t>(i)];
}

std::string Table::field(std::string_view name) const {
    const RecordField& f = field_def(name);
    // At end of file this returns blanks, because to_eof fills rec_ with spaces.
    return rec_.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.len));
}

// Bounds are checked by vector::at. The view points into rec_ and is valid only until rec_ is next
// changed or reassigned.
std::string_view Table::field_view(int index) const {
    const RecordField& f = file_.fields().at(static_cast<std::size_t>(index));
    return std::string_view(rec_).substr(static_cast<std::size_t>(f.offset),
                                         static_cast<std::size_t>(f.len));
}

// An empty or all-space field reads as 0. strtod stops at the first character it cannot use, so
// "12ab" reads as 12 and text with no number reads as 0.
double Table::number(std::string_view name) const {
    std::string s = trimmed(field(name));
    return s.empty() ? 0.0 : std::strtod(s.c_str(), nullptr);
}

// True only for a first character of T, t, Y or y; blanks and anything else read as false.
bool Table::logical(std::string_view name) const {
    std::string s = trimmed(field(name));
    return !s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y');
}

void Table::check_writable() const {
    if (file_.read_only()) tables::throw_damaged(file_.path(), "open for reading only");
}

void Table::store() {
    // Nothing is written at end of file. dirty_ is cleared only once write returns, so a write
    // that throws leaves the change pending for the next store.
    if (dirty_ && !eof_) file_.write(static_cast<std::uint32_t>(recno_), rec_);
    dirty_ = false;
}

void Table::to_eof() {
    // For a table of ten records RECNO() becomes 11 here. bof_ is left as it was.
    recno_ = static_cast<long>(file_.record_count()) + 1;
    rec_.assign(static_cast<std::size_t>(file_.record_length()), ' ');
    eof_ = true;
}

void Table::load(long recno) {
    // Any number outside 1..LASTREC(), including 0 and negatives, goes to end of file. Unlike
    // seek_visible, this loads a deleted record even while deleted records are hidden.
    if (recno < 1 || recno > LASTREC()) {
        to_eof();
        return;
    }
    rec_.assign(file_.read(static_cast<std::uint32_t>(recno)));
    recno_ = recno;
    eof_ = false;
}

// Steps from `from` by step (+1 or -1) and stops at the first record that is not hidden, which
// becomes current. When `from` is outside 1..LASTREC(), or every record on the way is hidden, it
// returns false and leaves recno_, rec_ and eof_ untouched for the caller to settle.
bool Table::seek_visible(long from, int step) {
    for (long r = from; r >= 1 && r <= LASTREC(); r += step) {
        std::string_view rec = file_.read(static_cast<std::uint32_t>(r));
        if (!hidden(rec)) {
            rec_.assign(rec);
            recno_ = r;
            eof_ = false;
            return true;
        }
    }
    return false;
}

void Table::GO_TOP() {
    store();
    bof_ = false;
    // No visible record at all: the pointer is at end of file and at beginning of file at once.
    if (!seek_visible(1, 1)) {
        to_eof();
        bof_ = true;
    }
}

void Table::GO_BOTTOM() {
    store();
    bof_ = false;
    if (!seek_visible(LASTREC(), -1)) {
        to_eof();
        bof_ = true;
    }
}

// bof_ is cleared even when n is out of range and the pointer lands at end of file.
void Table::GOTO(long n) {
    store();
    bof_ = false;
    load(n);
}

void Table::SKIP(long n) {
    store();
    // SKIP 0 rereads the current record from the file after store has written any change. At end
    // of file it does nothing.
    if (n == 0) {
        if (!eof_) load(recno_);
        return;
    }
    if (n > 0) {
        bof_ = false;
        // Each step looks for the next visible record and stops at end of file when none is left,
        // so SKIP 5 with two records ahead ends at end of file.
        for (long i = 0; i < n && !eof_; ++i)
            if (!seek_visible(recno_ + 1, 1)) to_eof();
        return;
    }
    // A backward move from end of file starts at LASTREC(), because recno_ there is LASTREC() + 1.
    for (long i = 0; i < -n; ++i) {
        if (!seek_visible(recno_ - 1, -1)) {
            // Before the first record: stay on the first, at its beginning.
            if (!seek_visible(1, 1)) to_eof();
            // bof_ is set even when no record is visible and the pointer went to end of file.
            bof_ = true;
            return;
        }
    }
    bof_ = false;
}

// The blank record is appended at once, so recno_ is the number the file assigns and LASTREC()
// already counts it. dirty_ stays clear because the file already holds the record as it stands.
void Table::APPEND_BLANK() {
    check_writable();
    store();
    rec_.assign(static_cast<std::size_t>(file_.record_length()), ' ');
    recno_ = static_cast<long>(file_.append(rec_));
    eof_ = false;
    bof_ = false;
}

void Table::REPLACE(std::string_view name, std::string_view value) {
    const RecordField& f = field_def(name);
    check_writable();
    // Numeric fields (N, F) accept only the double overload. Every other type takes the text as
    // given, without any check of its content.
    if (f.type == 'N' || f.type == 'F') {
        SystemError e(ErrorClass::Expr, "type mismatch", "REPLACE", f.name);
        throw e;
    }
    // The checks come first, so an unknown field, a read-only table or a wrong type throws even at
    // end of file, where the value itself is dropped.
    if (eof_) return;
    put_text(rec_, f, value);
    dirty_ = true;
}

void Table::REPLACE(std::string_view name, double value) {
    const RecordField& f = field_def(name);
    check_writable();
    if (f.type != 'N' && f.type != 'F') {
        SystemError e(ErrorClass::Expr, "type mismatch", "REPLACE", f.name);
        throw e;
    }
    if (eof_) return;
    // 3.14159 into an N field of length 6 with 2 decimals is stored as "  3.14".
    put_text(rec_, f, format_number(value, f.len, f.dec));
    dirty_ = true;
}

// There is no type check here, so a numeric field takes the text as given; an index out of range
// throws from vector::at.
void Table::REPLACE_AT(int index, std::string_view value) {
    const RecordField& f = file_.fields().at(static_cast<std::size_t>(index));
    check_writable();
    if (eof_) return;
    put_text(rec_, f, value);
    dirty_ = true;
}

void Table::DELETE() {
    check_writable();
    if (eof_) return;
    // The record stays current even while deleted records are hidden; it is passed over only once
    // the pointer moves.
    rec_[0] = '*';
    dirty_ = true;
}

void Table::RECALL() {
    check_writable();
    if (eof_) return;
    rec_[0] = ' ';
    dirty_ = true;
}

// The new file is committed before the old one is abandoned, so a throwing commit leaves file_
// holding the old table. dirty_ is cleared because rec_ belonged to the old file.
void Table::replace_file(DbfFile&& rebuilt) {
    rebuilt.commit();
    file_.abandon();
    file_ = std::move(rebuilt);
    dirty_ = false;
}

// store runs first so a pending change is in the copy. Records marked '*' are dropped whether or
// not they are hidden.
void Table::PACK() {
    check_writable();
    store();
    DbfFile rebuilt = DbfFile::build_beside(file_.path(), file_);
    for (std::uint32_t r = 1; r <= file_.record_count(); ++r) {
        std::string_view rec = file_.read(r);
        if (rec[0] != '*') rebuilt.append(rec);
    }
    replace_file(std::move(rebuilt));
    GO_TOP();
}

// A rebuilt file with nothing appended takes the table's place, and GO_TOP then leaves it at end
// and beginning of file.
void Table::ZAP() {
    check_writable();
    store();
    replace_file(DbfFile::build_beside(file_.path(), file_));
    GO_TOP();
}

void Table::rebuild(const std::function<void(DbfFile& old, DbfFile& rebuilt)>& fill) {
    check_writable();
    store();
    DbfFile rebuilt = DbfFile::build_beside(file_.path(), file_);
    // fill reads the old file directly, not through the record pointer. If it throws, replace_file
    // is never reached.
    fill(file_, rebuilt);
    replace_file(std::move(rebuilt));
    GO_TOP();
}

void Table::LOCATE(Condition cond) {
    // The condition is kept for CONTINUE. An empty condition matches the first visible record.
    locate_ = std::move(cond);
    store();
    bof_ = false;
    found_ = false;
    // Each candidate is made current before it is tested, so the condition reads its fields
    // through the Table it is given.
    for (bool at = seek_visible(1, 1); at; at = seek_visible(recno_ + 1, 1)) {
        if (!locate_ || locate_(*this)) {
            found_ = true;
            return;
        }
    }
    to_eof();
}

void Table::CONTINUE() {
    store();
    found_ = false;
    // Without a condition from LOCATE, or from end of file, this goes straight to end of file with
    // FOUND() false.
    if (eof_ || !locate_) {
        to_eof();
        return;
    }
    for (bool at = seek_visible(recno_ + 1, 1); at; at = seek_visible(recno_ + 1, 1)) {
        if (locate_(*this)) {
            found_ = true;
            return;
        }
    }
    to_eof();
}

long Table::COUNT(const Condition& cond) {
    long n = 0;
    // Counting goes through scan, so the pointer ends at end of file, not where it started.
    scan(cond, [&n](Table&) { ++n; });
    return n;
}

void Table::scan(const Condition& cond, const Action& action) {
    // Moves with GO_TOP and SKIP, so an action that REPLACEs fields of the current record has the
    // change stored on the next SKIP.
    for (GO_TOP(); !eof_; SKIP(1))
        if (!cond || cond(*this)) action(*this);
}

void Table::scan_while(const Condition& cond, const Action& action) {
    // cond must be set: an empty std::function throws bad_function_call when called here, unlike
    // in scan.
    for (; !eof_ && cond(*this); SKIP(1)) action(*this);
}

void Table::copy_to(std::string_view path, const Condition& while_cond) {
    store();
    std::string target = resolve_path(with_default_extension(path));
    std::vector<FieldDef> defs(fields().begin(), fields().end());
    DbfFile copy = DbfFile::build_beside(target, defs);
    if (while_cond) {
        // Whole record strings are appended, deletion byte included, so a deleted record is copied
        // whenever it is not hidden.
        for (; !eof_ && while_cond(*this); SKIP(1)) copy.append(rec_);
    } else {
        for (GO_TOP(); !eof_; SKIP(1)) copy.append(rec_);
    }
    // The copy is committed only after its last record.
    copy.commit();
    copy.close();
}

void Table::append_from(std::string_view path) {
    check_writable();
    store();
    std::string source_path = resolve_path(with_default_extension(path));
    DbfFile source;
    try {
        source = DbfFile::open(source_path, OpenMode::ReadOnly);
    } catch (SystemError& e) {
        // An open failure keeps its class and details but is reported as coming from APPEND.
        e.model = "APPEND";
        throw;
    }
    // For each field here, the source field of the same name, or -1.
    std::vector<int> from;
    for (const RecordField& f : fields()) from.push_back(source.field_index(f.name));
    std::string rec;
    long last = 0;
    for (std::uint32_t r = 1; r <= source.record_count(); ++r) {
        std::string_view src = source.read(r);
        // Source records hidden by the switch are skipped; every other record keeps its deletion
        // mark.
        if (hidden(src)) continue;
        rec.assign(static_cast<std::size_t>(file_.record_length()), ' ');
        rec[0] = src[0] == '*' ? '*' : ' ';
        for (std::size_t i = 0; i < fields().size(); ++i) {
            if (from[i] < 0) continue;
            const RecordField& to = fields()[i];
            const RecordField& sf = source.fields()[static_cast<std::size_t>(from[i])];
            std::string_view value =
                src.substr(static_cast<std::size_t>(sf.offset), static_cast<std::size_t>(sf.len));
            bool numeric = to.type == 'N' || to.type == 'F';
            bool src_numeric = sf.type == 'N' || sf.type == 'F';
            // Between numeric fields of different width or decimals the value is parsed and
            // reformatted: 12.50 from an N(5,2) field into an N(6,1) field becomes "  12.5". A
            // blank source field leaves the target blank.
            if (numeric && src_numeric && (to.len != sf.len || to.dec != sf.dec)) {
                std::string s = trimmed(value);
                if (!s.empty())
                    put_text(rec, to,
                             format_number(std::strtod(s.c_str(), nullptr), to.len, to.dec));
            } else if (to.type == sf.type || to.type == 'C') {
                put_text(rec, to, value);
            }
        }
        last = static_cast<long>(file_.append(rec));
    }
    source.close();
    // When nothing was appended, the pointer stays where it was.
    if (last > 0) GOTO(last);
}

void Table::copy_to_text(std::string_view path) {
    store();
    std::string out;
    out.reserve(static_cast<std::size_t>(LASTREC()) *
                static_cast<std::size_t>(file_.record_length() + 1));
    for (GO_TOP(); !eof_; SKIP(1)) {
        // Appending from offset 1 drops the deletion byte. Deleted records are written unless they
        // are hidden.
        out.append(rec_, 1, std::string::npos);
        out += "\r\n";
    }
    write_file_atomically(resolve_path(path), out);
}

void Table::append_from_text(std::string_view path) {
    check_writable();
    store();
    std::string source = resolve_path(path);
    if (!FILE(source)) tables::throw_open_error(source, ENOENT, "APPEND", false);
    std::string data = MEMOREAD(source);
    // Every byte of the record after the deletion flag.
    const std::size_t width = static_cast<std::size_t>(file_.record_length()) - 1;
    std::string rec;
    long last = 0;
    // Each line becomes one new record that is not marked deleted, cut or space-padded to width.
    auto emit = [&](std::string_view line) {
        rec.assign(1, ' ');
        rec.append(line.substr(0, width));
        rec.resize(width + 1, ' ');
        last = static_cast<long>(file_.append(rec));
    };
    std::string line;
    bool in_line = false;   // a byte of the current line has been seen
    bool after_cr = false;  // the last byte that counts was a CR
    for (char c : data) {
        if (c == 26) break;
        // A 0 byte is dropped without touching after_cr, so CR, 0, LF still counts as one line
        // end.
        if (c == 0) continue;
        // "A\r\nB\nC" gives three records: CR ends A and sets after_cr, so the LF after it is
        // swallowed; LF ends B; and C is emitted after the loop because in_line is set.
        if (c == '\r' || (c == '\n' && !after_cr)) {
            emit(line);
            line.clear();
            in_line = false;
            after_cr = c == '\r';
            continue;
        }
        if (c == '\n') {  // the LF of a CR LF pair
            after_cr = false;
            continue;
        }
        after_cr = false;
        in_line = true;
        // Bytes past width are still read, so the line end is found, but they are not kept.
        if (line.size() < width) line.push_back(c);
    }
    if (in_line) emit(line);
    if (last > 0) GOTO(last);
}

void Table::flush() {
    store();
    file_.flush();
}

void Table::sync() {
    store();
    file_.sync();
}

void Table::close() {
    // store runs first so a pending change reaches the file before it closes; a failed write
    // throws here rather than being lost in the destructor.
    store();
    file_.close();
}

const std::vector<FieldDef>& structure_table_fields() {
    // Built on the first call and shared by every later caller.
    static const std::vector<FieldDef> kFields = {
        {"FIELD_NAME", 'C', 10, 0},
        {"FIELD_TYPE", 'C', 1, 0},
        {"FIELD_LEN", 'N', 3, 0},
        {"FIELD_DEC", 'N', 3, 0},
    };
    return kFields;
}

std::vector<FieldDef> structure_fields(Table& structure) {
    // All four columns must exist before any record is read; a missing one is reported as a
    // damaged table.
    for (const FieldDef& f : structure_table_fields())
        if (structure.field_index(f.name) < 0)
            tables::throw_damaged(structure.path(), "not a structure table (no " + f.name + ")");
    std::vector<FieldDef> defs;
    // scan starts at the top and leaves the structure table at end of file, passing over hidden
    // deleted rows.
    structure.scan({}, [&defs](Table& t) {
        FieldDef d;
        d.name = trimmed(t.field("FIELD_NAME"));
        std::string type = trimmed(t.field("FIELD_TYPE"));
        // The type is the upper-cased first character, or a blank when the column is empty.
        d.type = type.empty()
                     ? ' '
                     : static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
        // static_cast drops any fraction, so 10.7 gives 10.
        d.len = static_cast<int>(t.number("FIELD_LEN"));
        d.dec = static_cast<int>(t.number("FIELD_DEC"));
        if (d.type == 'C') {
            // FIELD_LEN 44 and FIELD_DEC 2 give a character field 44 + 2 * 256 = 556 long.
            d.len += d.dec * 256;
            d.dec = 0;
        }
        defs.push_back(std::move(d));
    });
    return defs;
}

}  // namespace tipsmith
