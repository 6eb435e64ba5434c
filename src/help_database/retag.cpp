#include "help_database/retag.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <span>
#include <string>

#include "help_database/cell_ops.h"
#include "help_database/first_heading.h"
#include "help_database/heading_rule.h"
#include "help_database/help_record.h"
#include "help_database/help_sync.h"
#include "platform/tables/file_names.h"
#include "platform/tables/generations.h"
#include "platform/tables/work_areas.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/help_file_wait.h"
#include "screen_kit/saved_rect.h"

namespace tipsmith {

namespace {

// The notice shown while HELP.DAT is re-tagged; the covered rectangle comes
// back when it goes, also when the pass fails.
class UpdatingBox {
  public:
    UpdatingBox(Console& con, bool mono) : under_(con, kTop, kLeft, kBottom, kRight) {
        std::string previous = con.SETCOLOR(kColour.pick(mono));
        con.clear_rect(kTop, kLeft, kBottom, kRight);
        con.say(12, 32, "U P D A T I N G");
        con.say(14, 31, "H E L P   F I L E");
        con.SETCOLOR(previous);
        con.present();
    }

  private:
    static constexpr int kTop = 11, kLeft = 20, kBottom = 16, kRight = 59;
    static constexpr ColourPair kColour{"GR+/R", "W/N"};
    SavedRect under_;
};

// The tag the first heading of `db` carries, "" when there is no heading or
// it carries HEAD_TAG already: the pass has nothing to do then.
std::string stale_tag(Runtime& rt, DbfFile& db, const HelpFields& fields, std::uint32_t& first) {
    first = first_heading_shape(db, fields, rt.areas.deleted_hidden());
    if (first == 0) return "";
    const std::string_view text = fields.read(db.read(first)).text;
    if (is_heading(text, rt.display.HEAD_TAG)) return "";
    return std::string(text.substr(0, kHeadTagLength));
}

// Shows the database in the colours it was tagged with: the headings are
// found by their stored tag and the help body keeps its stored attribute.
void take_stored_tag(Runtime& rt, const std::string& tag) {
    rt.display.DEF_ATTR = static_cast<std::uint8_t>(tagged_attribute(tag));
    rt.display.HEAD_TAG = tag;
}

bool writable(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 &&
           ::faccessat(AT_FDCWD, dir.c_str(), W_OK, AT_EACCESS) == 0;
}

bool retag_file(Runtime& rt, const std::string& path) {
    std::string stored;
    {
        // Looked at under a shared lock, so viewers that have the database
        // open do not stop another from loading it when nothing is to change.
        DbfFile db = DbfFile::open(path, OpenMode::ReadOnly);
        std::uint32_t first = 0;
        stored = stale_tag(rt, db, HelpFields(db), first);
        if (stored.empty()) return false;
    }
    if (!writable(path)) {
        take_stored_tag(rt, stored);
        return false;
    }
    DbfFile db;
    try {
        db = DbfFile::open(path);
    } catch (const SystemError& e) {
        // A host without error handlers does not wait for the holder: it
        // shows the help as it is and re-tags another time.
        if (!e.neterr || rt.errors != nullptr) throw;
        take_stored_tag(rt, stored);
        return false;
    }
    // A database in step with HELP.TXT stays so: the text's colour codes
    // compile to what the pass gives (MAKEHELP maps the body attribute).
    std::optional<HelpSync> sync = read_help_sync(rt.settings.HPATH);
    const bool in_step = sync && holds(path, sync->dat);
    if (in_step) forget_help_sync(rt.settings.HPATH);
    if (!retag_table(rt, db, false)) return false;
    if (in_step) {
        sync->dat = file_state(path);
        try {
            write_help_sync(rt.settings.HPATH, *sync);
        } catch (const SystemError&) {
            forget_help_sync(rt.settings.HPATH);
        }
    }
    return true;
}

}  // namespace

bool retag_table(Runtime& rt, DbfFile& db, bool in_place) {
    const HelpFields fields(db);
    // Looked at again: another process may have replaced it meanwhile.
    std::uint32_t first = 0;
    const std::string stored = stale_tag(rt, db, fields, first);
    if (stored.empty()) return false;
    const char old_attr = tagged_attribute(stored);
    const bool skip_deleted = rt.areas.deleted_hidden();
    const char def = static_cast<char>(rt.display.DEF_ATTR);
    // Every cell from the first heading on whose attribute is the heading's
    // first one gets DEF_ATTR, through `put` (the table itself or a copy).
    auto retag = [&](auto put) {
        std::string rec;
        for (std::uint32_t r = 1; r <= db.record_count(); ++r) {
            rec.assign(db.read(r));
            if (r >= first && !(skip_deleted && fields.read(rec).deleted)) {
                std::span<char> cells(rec.data() + fields.text_offset(),
                                      static_cast<std::size_t>(fields.text_length()));
                recolour(cells, old_attr, def);
            }
            put(r, rec);
        }
    };
    if (in_place) {
        retag([&](std::uint32_t r, const std::string& rec) { db.write(r, rec); });
        return true;
    }
    UpdatingBox box(rt.con, rt.settings.MONO);
    DbfFile out = DbfFile::build_beside(db.path(), db);
    retag([&](std::uint32_t, const std::string& rec) { out.append(rec); });
    out.flush();  // a disk too full for it fails before a generation is made
    tables::keep_generation(db.path());
    out.commit();
    db.abandon();
    db = std::move(out);
    return true;
}

bool retag_help_dat(Runtime& rt, bool wait) {
    std::string path = resolve_path(rt.settings.HPATH + "help.dat");
    if (!FILE(path)) return false;
    bool rewritten = false;
    const auto retag = [&] { rewritten = retag_file(rt, path); };
    if (wait)
        with_help_file(rt, retag);
    else
        rt.guarded(retag);
    return rewritten;
}

}  // namespace tipsmith
