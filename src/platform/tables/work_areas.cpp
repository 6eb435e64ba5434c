/*
 * Keeps one Table slot per work area, indexed by area number with slot 0 never filled, and a
 * current area that USE, create, adopt and close act on. Each way of opening first closes the
 * current area's table, then opens or creates a DbfFile and passes it to open_here. open_here
 * settles the alias and builds the Table in the slot. Aliases are stored upper-cased, so SELECT
 * compares them directly.
 */
#include "platform/tables/work_areas.h"

#include "platform/system_error.h"
#include "platform/tables/file_names.h"
#include "platform/tables/table_errors.h"

namespace tipsmith {

namespace {

// Only ASCII a to z are raised; every other byte passes through.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string default_alias(std::string_view path) {
    std::string base = tables::base_name(path);
    auto dot = base.find('.');
    // The alias is the file name up to its first dot: "dir/help.old.dbf" gives "HELP".
    return upper(dot == std::string::npos ? base : base.substr(0, dot));
}

}  // namespace

WorkAreas::~WorkAreas() {
    for (auto& t : tables_) {
        if (!t) continue;
        // Each table is closed on its own, so one failing close does not stop the rest.
        try {
            t->close();
        } catch (...) {
            // Seen only through close_all().
        }
        t.reset();
    }
}

int WorkAreas::SELECT(std::string_view alias) const {
    std::string key = upper(alias);
    for (int a = 1; a <= kAreas; ++a)
        if (tables_[a] && tables_[a]->alias() == key) return a;
    return 0;
}

void WorkAreas::select(int area) {
    if (area < 1 || area > kAreas) {
        SystemError e(ErrorClass::Misc, "work area out of range", "SELECT", std::to_string(area));
        throw e;
    }
    current_ = area;
}

bool WorkAreas::select(std::string_view alias) {
    int area = SELECT(alias);
    if (area == 0) return false;
    current_ = area;
    return true;
}

int WorkAreas::select_free() {
    for (int a = 1; a <= kAreas; ++a) {
        if (!tables_[a]) {
            current_ = a;
            return a;
        }
    }
    SystemError e(ErrorClass::Misc, "no free work area", "SELECT");
    throw e;
}

bool WorkAreas::in_use(int area) const {
    return area >= 1 && area <= kAreas && tables_[area] != nullptr;
}

Table& WorkAreas::current() {
    if (!tables_[current_]) {
        SystemError e(ErrorClass::Db, "database not in use");
        throw e;
    }
    return *tables_[current_];
}

Table* WorkAreas::table(int area) {
    return in_use(area) ? tables_[area].get() : nullptr;
}

const Table* WorkAreas::table(int area) const {
    return in_use(area) ? tables_[area].get() : nullptr;
}

Table* WorkAreas::table(std::string_view alias) {
    int area = SELECT(alias);
    return area == 0 ? nullptr : tables_[area].get();
}

void WorkAreas::open_here(DbfFile file, std::string_view path, std::string_view alias) {
    std::string name = alias.empty() ? default_alias(path) : upper(alias);
    int other = SELECT(name);
    // An alias held in another area is refused before the new table takes the slot. The callers
    // shown have already closed this area, so it is left empty.
    if (other != 0 && other != current_) {
        SystemError e(ErrorClass::Misc, "alias name already in use", "USE", name);
        throw e;
    }
    // The Table holds a reference to hide_deleted_, so set_deleted_hidden takes effect in every
    // open area at once.
    tables_[current_] = std::make_unique<Table>(std::move(file), name, hide_deleted_);
}

void WorkAreas::adopt(DbfFile file, std::string_view alias) {
    close();
    // The path is copied out before file is moved into open_here.
    const std::string path = file.path();
    open_here(std::move(file), path, alias);
}

void WorkAreas::USE(std::string_view name, std::string_view alias, OpenMode mode) {
    close();
    // Cleared before the open, so NETERR() describes only the latest USE.
    neterr_ = false;
    std::string path = resolve_path(with_default_extension(name));
    DbfFile file;
    try {
        file = DbfFile::open(path, mode);
    } catch (const SystemError& e) {
        neterr_ = e.neterr;
        throw;
    }
    open_here(std::move(file), path, alias);
}

void WorkAreas::create(std::string_view name, const std::vector<FieldDef>& fields,
                       std::string_view alias) {
    close();
    std::string path = resolve_path(with_default_extension(name));
    open_here(DbfFile::create(path, fields), path, alias);
}

void WorkAreas::create_structure(std::string_view name, std::string_view alias) {
    create(name, structure_table_fields(), alias);
}

void WorkAreas::create_from(std::string_view name, std::string_view structure,
                            std::string_view alias) {
    close();
    std::string source = resolve_path(with_default_extension(structure));
    std::vector<FieldDef> fields;
    Table* open_elsewhere = nullptr;
    // A structure table already open in some area is read through that Table instead of being
    // opened a second time. It is then sent back to its record with GOTO, since structure_fields
    // leaves it at end of file.
    for (auto& t : tables_)
        if (t && t->path() == source) open_elsewhere = t.get();
    if (open_elsewhere != nullptr) {
        long at = open_elsewhere->RECNO();
        fields = structure_fields(*open_elsewhere);
        open_elsewhere->GOTO(at);
    } else {
        bool hide = hide_deleted_;
        // Otherwise the structure table is opened read-only under the alias STRUCTURE only for
        // this read, and closed before the new file is created.
        Table st(DbfFile::open(source, OpenMode::ReadOnly), "STRUCTURE", hide);
        fields = structure_fields(st);
        st.close();
    }
    create(name, fields, alias);
}

void WorkAreas::close() {
    if (!tables_[current_]) return;
    // The slot is emptied before close runs, so the area is free even when close throws; the Table
    // is destroyed on leaving.
    std::unique_ptr<Table> t = std::move(tables_[current_]);
    t->close();
}

void WorkAreas::close_all() {
    // Every table is closed and every slot emptied even after a failure. Only the first exception
    // is rethrown, once all the tables are closed.
    std::exception_ptr first;
    for (auto& slot : tables_) {
        if (!slot) continue;
        std::unique_ptr<Table> t = std::move(slot);
        try {
            t->close();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace tipsmith
