#include "palette/palette.h"

#include <unistd.h>

#include <string>

#include "help_database/retag.h"
#include "platform/system_error.h"
#include "platform/tables/file_names.h"
#include "platform/tables/generations.h"

namespace tipsmith {

namespace {

constexpr char kEndMark = 26;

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

}  // namespace

void apply_mono(Runtime& rt) {
    if (!rt.settings.MONO) return;
    for (int slot = 0; slot < 7; ++slot) {
        rt.display.HELP_ATTR[slot] = kMonoPalette[slot];
        rt.display.HELP_COL[slot] = NOTOCHAR(kMonoPalette[slot]);
    }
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

void read_display_state(Runtime& rt) {
    derive_display_state(rt, read_palette_file(rt, false));
}

bool save_palette(Runtime& rt, std::string* kept) {
    ProcScope proc(rt, "DISKATTRIB");
    std::array<std::uint8_t, 7> slots{};
    for (int slot = 0; slot < 7; ++slot)
        slots[slot] = static_cast<std::uint8_t>(rt.display.HELP_ATTR[slot] & 0xff);
    const std::string bytes = palette_bytes(slots);
    // Replaced whole through a file built beside it: a crash keeps the old
    // palette. A palette that did not reach the file changes nothing else:
    // re-tagging HELP.DAT to a help-body colour the file does not hold would
    // be undone, with the cells of both colours merged, at the next load.
    std::string generation;
    try {
        generation = tables::keep_generation(resolve_path(palette_name(rt)));
    } catch (const SystemError&) {
        return false;
    }
    if (!MEMOWRIT(palette_name(rt), bytes + kEndMark)) {
        // The palette in force stays the newest: no generation repeats it.
        if (!generation.empty()) ::unlink(generation.c_str());
        return false;
    }
    if (kept != nullptr) *kept = generation;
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
