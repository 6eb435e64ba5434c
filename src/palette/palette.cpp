#include "palette/palette.h"

#include <string>

#include "platform/tables/dbf_file.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "screen_kit/colour_pair.h"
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
// seven bytes taken, missing slots from the built-in palette. A short file
// is completed on disk.
std::string read_palette_file(const Runtime& rt) {
    std::string name = palette_name(rt);
    std::string bytes = MEMOREAD(name);
    if (!bytes.empty() && bytes.back() == kEndMark) bytes.pop_back();
    if (bytes.size() >= 7) return bytes.substr(0, 7);
    std::string builtin = palette_bytes(kBuiltinPalette);
    bytes += builtin.substr(bytes.size());
    MEMOWRIT(name, bytes + kEndMark);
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

bool retag_file(Runtime& rt, const std::string& path) {
    DbfFile db = DbfFile::open(path);
    int ti = db.field_index("TEXT");
    if (ti < 0) return false;
    const Field& text = db.fields()[ti];
    const bool skip_deleted = rt.areas.deleted_hidden();
    auto visible = [&](std::string_view rec) { return !(skip_deleted && rec[0] == '*'); };

    const std::uint32_t count = db.record_count();
    std::uint32_t first = 0;
    char old_attr = 0;
    for (std::uint32_t r = 1; r <= count && first == 0; ++r) {
        std::string_view rec = db.read(r);
        std::string_view t = rec.substr(text.offset, text.len);
        if (!visible(rec) || !is_heading_shape(t)) continue;
        if (t.substr(0, kTagLength) == rt.display.HEAD_TAG) return false;
        first = r;
        old_attr = t[1];
    }
    if (first == 0) return false;

    UpdatingBox box(rt.con, rt.settings.MONO);
    const char def = static_cast<char>(rt.display.DEF_ATTR);
    const int cells = text.len / 2;
    DbfFile out = DbfFile::build_beside(path, db);
    std::string rec;
    for (std::uint32_t r = 1; r <= count; ++r) {
        rec.assign(db.read(r));
        if (r >= first && visible(rec)) {
            char* attr = rec.data() + text.offset + 1;
            for (int c = 0; c < cells; ++c, attr += 2)
                if (*attr == old_attr) *attr = def;
        }
        out.append(rec);
    }
    out.commit();
    db.abandon();
    return true;
}

}  // namespace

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

bool retag_help_dat(Runtime& rt) {
    std::string path = resolve_path(rt.settings.HPATH + "help.dat");
    if (!FILE(path)) return false;
    bool rewritten = false;
    rt.guarded([&] { rewritten = retag_file(rt, path); });
    return rewritten;
}

void DISKATTRIB(Runtime& rt, RW rw, bool builtin) {
    ProcScope proc(rt, "DISKATTRIB");
    std::string bytes;
    const bool save = rw == RW::kWrite;
    if (save) {
        std::array<std::uint8_t, 7> slots{};
        for (int slot = 0; slot < 7; ++slot)
            slots[slot] = static_cast<std::uint8_t>(rt.display.HELP_ATTR[slot] & 0xff);
        bytes = palette_bytes(slots);
        // Replaced whole through a file built beside it: a crash keeps the old palette.
        MEMOWRIT(palette_name(rt), bytes + kEndMark);
    } else if (builtin) {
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
    if (save || !builtin) retag_help_dat(rt);

    if (rt.settings.MONO) {
        for (int slot = 0; slot < 7; ++slot) {
            rt.display.HELP_ATTR[slot] = kMonoPalette[slot];
            rt.display.HELP_COL[slot] = NOTOCHAR(kMonoPalette[slot]);
        }
    }
}

}  // namespace tipsmith
