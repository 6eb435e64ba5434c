#pragma once
// The capture table CAPTURES.DBF in the help directory: one record per
// screen capture, fields in this order:
//
//   SUBJECT  C   40   the description, which names the capture in the list
//   DEPTH    N    2   rows captured (0 to 25)
//   WIDTH    N    2   columns captured (0 to 80)
//   IMAGE    C 4000   DEPTH x WIDTH cells, row by row, character then
//                     attribute; the rest of the field blank
//
// IMAGE is longer than 255, so its descriptor keeps the length as length
// byte 160 plus 256 x decimal byte 15. Header 162 bytes, records 4045 bytes.
//
// Every reader goes through read_capture(), which never reads past a field:
// a damaged table, one with other fields, an out-of-range DEPTH or WIDTH, a
// short IMAGE or control characters in SUBJECT give what can be shown.
//
// Usage (the capture list):
//
//   CaptureTableScope captures(rt);   // opens it in a free work area
//   if (!captures.open(false)) return; // missing, or the user gave up
//   Table& t = captures.table();
//   for (t.GO_TOP(); !t.eof(); t.SKIP()) list.push_back(read_capture(t));
//   ...
//   if (delete_capture(rt, t, entry.recno, entry.SUBJECT)) ...  // asks, packs
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace tipsmith {

class Table;
struct FieldDef;  // platform/tables/field_def.h

namespace captures {

inline constexpr int kSubjectLen = 40;
inline constexpr int kImageLen = 4000;
inline constexpr int kMaxDepth = 25;
inline constexpr int kMaxWidth = 80;
inline constexpr int kHeaderLen = 162;
inline constexpr int kRecordLen = 4045;
inline constexpr std::string_view kAlias = "CAPTURES";
// The scratch structure table the capture table is created from.
inline constexpr std::string_view kStructureTable = "_GRABTMP.DBF";

// The four fields, IMAGE with its full length 4000.
const std::vector<FieldDef>& fields();
// HPATH + "CAPTURES.DBF", resolved regardless of case.
std::string path(const Runtime& rt);

}  // namespace captures

// One capture as it can be shown: DEPTH and WIDTH within 0..25 and 0..80,
// IMAGE exactly DEPTH x WIDTH cells (cells the record lacks are blanks in
// attribute 7), SUBJECT as stored (trailing blanks cut).
struct Capture {
    std::string SUBJECT;
    int DEPTH = 0;
    int WIDTH = 0;
    std::string IMAGE;
};

// The first record of a new capture table: "<Dummy panel>", 3 x 60 cells in
// attribute 63, the middle row holding "You may edit this dummy panel to
// create a block to insert." from its second column.
Capture dummy_panel();

// The current record of a capture table, read safely (see above). At end of
// file, or in a table without these fields, an empty capture.
Capture read_capture(const Table& table);
// A description fit for the screen: control characters (below 32, and 127)
// become blanks.
std::string shown_subject(std::string_view subject);
// Whether `table` has the fields a capture is written into: SUBJECT and
// IMAGE character, DEPTH and WIDTH numeric of at least 2 digits, IMAGE of at
// least 4000 bytes.
bool is_capture_table(const Table& table);

// Makes HPATH + "CAPTURES.DBF" when it does not exist: through the scratch
// structure table _GRABTMP.DBF, made in a private directory of its own
// (under $TMPDIR, else /tmp) and removed with that directory at once, since
// the host's working directory may be read-only. The new table is left open
// in the current work area under the alias CAPTURES. Failures throw
// SystemError.
void create_capture_table(Runtime& rt);

// Appends the dummy panel when the table has no records.
void add_dummy_panel(Table& table);

// Stores a capture in the first record marked deleted that navigation shows
// (deleted records hidden: none, so it is appended), recalled, or in a new
// record. Returns the record number used.
long store_capture(Table& table, const Capture& capture);

// Capture deletion, as the capture list's Del key runs it: asks "Please
// confirm - delete (Y/-)?" (FLASH, answer required); on Y or y packs the
// table at once without record `recno`, the entry chosen, provided its
// SUBJECT still equals `subject` (trailing blanks ignored; of two captures
// with one description the chosen one goes, never the first of them): rebuilt
// beside the file and renamed into place,
// so an interruption or a failure leaves the old table or the new one. Pack
// failures go through capture_guarded.
enum class CaptureDeletion {
    kDeclined,  // not confirmed: the list goes on
    kNotFound,  // confirmed, no such record: the list ends all the same
    kDeleted,
    kFailed,  // the pack failed and the user gave up
};
CaptureDeletion delete_capture(Runtime& rt, Table& table, long recno, std::string_view subject);

// Runs `op` on the capture table with the run's error handling: with an
// error router, through it (a table held by another process is reported
// with the router's "Retry (Y/N)?", not given back silently); without one
// (a host that routes nothing) the failure is shown on row 0, an open error
// with "Retry (Y/N)?" at column 65, anything else until a key is pressed;
// row 0 is put back. True when `op` completed.
bool capture_guarded(Runtime& rt, const std::function<void()>& op);

// The capture table open in a free work area for the length of a scope; the
// table is closed and the work area of entry selected again when it ends.
class CaptureTableScope {
  public:
    explicit CaptureTableScope(Runtime& rt);
    ~CaptureTableScope();
    CaptureTableScope(const CaptureTableScope&) = delete;
    CaptureTableScope& operator=(const CaptureTableScope&) = delete;

    // Opens it; with `create` it is made first when missing and receives the
    // dummy panel when it has no records. False when it is missing (without
    // `create`) or the open failed for good (see capture_guarded). A table
    // that is not a capture table opens too: check is_capture_table before
    // writing into it.
    bool open(bool create);
    // The open table; only after open() gave true.
    Table& table();
    // Closes the table now, through capture_guarded; false when the close
    // (its last writes) failed.
    bool close();

  private:
    Runtime& rt_;
    int entry_area_;
    int area_ = 0;
};

}  // namespace tipsmith
