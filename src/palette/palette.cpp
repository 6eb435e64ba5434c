#include "palette/palette.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/tables/dbf_file.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/help_file_wait.h"
#include "screen_kit/saved_rect.h"

namespace tipsmith {

namespace {

constexpr char kEndMark = 26;
constexpr int kTagLength = 5;

constexpr const char* kColourCodes[16] = {"N",  "B",  "G",  "BG",  "R",  "RB",  "GR",  "W",
                                          "N+", "B+", "G+", "BG+", "R+", "RB+", "GR+", "W+"};

std::string palette_name(const Runtime& rt) {
    return rt.settings.HPATH + "palette.hlp";
}

std::string palette_bytes(const std::array<std::uint8_t, 7>& slots) {
    std::string bytes;
    for (std::uint8_t b : slots) bytes += static_cast<char>(b);
    return bytes;
}

// The palette as the file holds it: one final end mark dropped, the first
// seven bytes taken, missing slots from the built-in palette. With
// `complete`, a short file is completed on disk.
std::string read_palette_file(const Runtime& rt, bool complete = true) {
    std::string name = palette_name(rt);
    std::string bytes = MEMOREAD(name);
    if (!bytes.empty() && bytes.back() == kEndMark) bytes.pop_back();
    if (bytes.size() >= 7) return bytes.substr(0, 7);
    std::string builtin = palette_bytes(kBuiltinPalette);
    bytes += builtin.substr(bytes.size());
    if (complete) MEMOWRIT(name, bytes + kEndMark);
    return bytes;
}

void derive_display_state(Runtime& rt, const std::string& bytes) {
    DisplayState& d = rt.display;
    for (int slot = 0; slot < 7; ++slot) {
        d.HELP_ATTR[slot] = static_cast<unsigned char>(bytes[slot]);
        d.HELP_COL[slot] = NOTOCHAR(d.HELP_ATTR[slot]);
    }
    d.DEF_ATTR = static_cast<std::uint8_t>(bytes[5]);
    d.HEAD_TAG = head_tag(d.DEF_ATTR);
}

// Under MONO, HELP_ATTR and HELP_COL take the monochrome palette.
void apply_mono(Runtime& rt) {
    if (!rt.settings.MONO) return;
    for (int slot = 0; slot < 7; ++slot) {
        rt.display.HELP_ATTR[slot] = kMonoPalette[slot];
        rt.display.HELP_COL[slot] = NOTOCHAR(kMonoPalette[slot]);
    }
}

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

bool is_heading_shape(std::string_view text) {
    return text.size() >= kTagLength && text[0] == '#' && text[2] == '$' && text[4] == '$';
}

// The first visible topic heading of the table: its record number (0 for
// none) and its tag.
struct FirstHeading {
    std::uint32_t recno = 0;
    std::string tag;
};

FirstHeading first_heading(Runtime& rt, DbfFile& db, const RecordField& text) {
    const bool skip_deleted = rt.areas.deleted_hidden();
    for (std::uint32_t r = 1; r <= db.record_count(); ++r) {
        std::string_view rec = db.read(r);
        std::string_view t = rec.substr(text.offset, text.len);
        if ((skip_deleted && rec[0] == '*') || !is_heading_shape(t)) continue;
        return {r, std::string(t.substr(0, kTagLength))};
    }
    return {};
}

// Shows the database in the colours it was tagged with: the headings are
// found by their stored tag and the help body keeps its stored attribute.
void take_stored_tag(Runtime& rt, const std::string& tag) {
    rt.display.DEF_ATTR = static_cast<std::uint8_t>(tag[1]);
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
        const int ti = db.field_index("TEXT");
        if (ti < 0) return false;
        const FirstHeading h = first_heading(rt, db, db.fields()[ti]);
        if (h.recno == 0 || h.tag == rt.display.HEAD_TAG) return false;
        stored = h.tag;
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
    return retag_table(rt, db, false);
}

}  // namespace

bool retag_table(Runtime& rt, DbfFile& db, bool in_place) {
    const int ti = db.field_index("TEXT");
    if (ti < 0) return false;
    const RecordField text = db.fields()[ti];
    // Looked at again: another process may have replaced it meanwhile.
    const FirstHeading h = first_heading(rt, db, text);
    if (h.recno == 0 || h.tag == rt.display.HEAD_TAG) return false;
    const std::uint32_t first = h.recno;
    const char old_attr = h.tag[1];
    const bool skip_deleted = rt.areas.deleted_hidden();
    const char def = static_cast<char>(rt.display.DEF_ATTR);
    const int cells = text.len / 2;
    // Every cell from the first heading on whose attribute is the heading's
    // first one gets DEF_ATTR, through `put` (the table itself or a copy).
    auto retag = [&](auto put) {
        std::string rec;
        for (std::uint32_t r = 1; r <= db.record_count(); ++r) {
            rec.assign(db.read(r));
            if (r >= first && !(skip_deleted && rec[0] == '*')) {
                char* attr = rec.data() + text.offset + 1;
                for (int c = 0; c < cells; ++c, attr += 2)
                    if (*attr == old_attr) *attr = def;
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
    out.commit();
    db.abandon();
    db = std::move(out);
    return true;
}

std::string NOTOCHAR(int attribute) {
    int a = attribute & 0xff;
    std::string blink;
    if (a > 127) {
        blink = "*";
        a -= 128;
    }
    int b = a / 16;
    int f = a - 16 * b;
    return std::string(kColourCodes[f]) + blink + "/" + kColourCodes[b];
}

std::string head_tag(std::uint8_t def_attr) {
    const char d = static_cast<char>(def_attr);
    return std::string{'#', d, '$', d, '$'};
}

void read_display_state(Runtime& rt) {
    derive_display_state(rt, read_palette_file(rt, false));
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

bool save_palette(Runtime& rt) {
    ProcScope proc(rt, "DISKATTRIB");
    std::array<std::uint8_t, 7> slots{};
    for (int slot = 0; slot < 7; ++slot)
        slots[slot] = static_cast<std::uint8_t>(rt.display.HELP_ATTR[slot] & 0xff);
    const std::string bytes = palette_bytes(slots);
    // Replaced whole through a file built beside it: a crash keeps the old
    // palette. A palette that did not reach the file changes nothing else:
    // re-tagging HELP.DAT to a help-body colour the file does not hold would
    // be undone, with the cells of both colours merged, at the next load.
    if (!MEMOWRIT(palette_name(rt), bytes + kEndMark)) return false;
    derive_display_state(rt, bytes);
    // Saving is writing HELP.DAT too: a holder is waited for as help waits.
    retag_help_dat(rt, true);
    apply_mono(rt);
    return true;
}

bool read_palette(Runtime& rt, bool write_missing) {
    ProcScope proc(rt, "DISKATTRIB");
    bool written = true;
    std::string bytes;
    if (FILE(palette_name(rt))) {
        bytes = read_palette_file(rt);
    } else {
        bytes = palette_bytes(kBuiltinPalette);
        if (write_missing) written = MEMOWRIT(palette_name(rt), bytes + kEndMark);
    }
    derive_display_state(rt, bytes);
    apply_mono(rt);
    return written;
}

void DISKATTRIB(Runtime& rt, RW rw, bool builtin) {
    if (rw == RW::kWrite) {
        save_palette(rt);
        return;
    }
    ProcScope proc(rt, "DISKATTRIB");
    std::string bytes;
    if (builtin) {
        bytes = palette_bytes(kBuiltinPalette);
    } else if (FILE(palette_name(rt))) {
        bytes = read_palette_file(rt);
    } else {
        bytes = palette_bytes(kBuiltinPalette);
        MEMOWRIT(palette_name(rt), bytes + kEndMark);
    }

    derive_display_state(rt, bytes);
    // The built-in palette only colours the program's own help; re-tagging
    // the developer's HELP.DAT to it would hand cells they painted in the
    // built-in help-body colour to their own default when their palette
    // comes back.
    if (!builtin) retag_help_dat(rt);
    apply_mono(rt);
}

}  // namespace tipsmith
