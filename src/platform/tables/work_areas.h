#pragma once
// The numbered work areas (1 to kAreas), one of them current, each holding at
// most one open table under an alias. Aliases are matched without regard to
// case. The run switch that hides deleted records applies to every area.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/table.h"

namespace tipsmith {

class WorkAreas {
  public:
    static constexpr int kAreas = 250;

    WorkAreas() = default;
    WorkAreas(const WorkAreas&) = delete;
    WorkAreas& operator=(const WorkAreas&) = delete;
    // Closes all tables (errors swallowed: close_all() to see them).
    ~WorkAreas();

    // The current area's number.
    int SELECT() const { return current_; }
    // The area of the table open under `alias`, or 0.
    int SELECT(std::string_view alias) const;
    // Makes an area current (1 to kAreas; others throw SystemError Misc).
    void select(int area);
    // Makes the area of `alias` current; false (nothing changed) when none.
    bool select(std::string_view alias);
    // Makes the first area without a table current and returns its number.
    int select_free();

    // Opens the table `name` (resolved; ".dbf" added when it has no
    // extension) in the current area, closing the table there first. The
    // alias is the file name without extension, in upper case, unless given.
    // An open refused because another process holds the file, or because it
    // is read-only, throws SystemError (Open, "open error", model "USE") with
    // neterr set, and NETERR() is true until the next open.
    void USE(std::string_view name, std::string_view alias = {},
             OpenMode mode = OpenMode::Exclusive);
    bool NETERR() const { return neterr_; }
    // Puts an open table in the current area (closing the one there), so a
    // table a caller built and holds stays held.
    void adopt(DbfFile file, std::string_view alias = {});

    // Creates an empty structure table at `name` and opens it in the current
    // area (as CREATE does), replacing an existing file once complete.
    void create_structure(std::string_view name, std::string_view alias = {});
    // Creates a table at `name` from the structure table at `structure` and
    // opens it in the current area (as CREATE FROM does).
    void create_from(std::string_view name, std::string_view structure,
                     std::string_view alias = {});
    // Creates a table with these fields and opens it in the current area.
    void create(std::string_view name, const std::vector<FieldDef>& fields,
                std::string_view alias = {});

    void close();  // the current area's table
    void close_all();

    bool in_use() const { return tables_[static_cast<std::size_t>(current_)] != nullptr; }
    bool in_use(int area) const;
    // The current area's table; none open throws SystemError (Db, "database not in use").
    Table& current();
    // The table of an area, or null.
    Table* table(int area);
    const Table* table(int area) const;
    // The table open under `alias`, or null.
    Table* table(std::string_view alias);

    void set_deleted_hidden(bool hide) { hide_deleted_ = hide; }
    bool deleted_hidden() const { return hide_deleted_; }

  private:
    void open_here(DbfFile file, std::string_view path, std::string_view alias);

    std::array<std::unique_ptr<Table>, kAreas + 1> tables_{};
    int current_ = 1;
    bool neterr_ = false;
    bool hide_deleted_ = false;
};

}  // namespace tipsmith
