#pragma once
// The palette of the help windows (seven attribute bytes kept in
// palette.hlp in the help directory) and the display state derived from it:
// HELP_ATTR, HELP_COL, DEF_ATTR and HEAD_TAG.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "help_database/heading_rule.h"
#include "runtime/runtime.h"

namespace tipsmith {

// Slots 1 to 7 at indexes 0 to 6: borders, index title, index body, index
// select, help title, help body, application background.
constexpr std::array<std::uint8_t, 7> kBuiltinPalette{113, 94, 127, 111, 63, 126, 7};
// What replaces HELP_ATTR on a monochrome display.
constexpr std::array<std::uint8_t, 7> kMonoPalette{112, 112, 112, 7, 7, 112, 7};

// The colour spec of an attribute byte: foreground code, "*" when the blink
// bit is set, "/", background code (126 gives "GR+/W", 244 "R*/W").
// Only the low eight bits of `attribute` count.
std::string NOTOCHAR(int attribute);

// Whether DISKATTRIB loads or saves the palette.
enum class RW { kRead, kWrite };

// Loads (RW::kRead) or saves (RW::kWrite) the palette and derives the display state
// of rt.display from it. A load with `builtin` reads and writes no file and
// leaves HELP.DAT alone (the built-in palette only colours the program's own
// help). Otherwise, when the help-body attribute differs from the one
// HELP.DAT was tagged with, HELP.DAT is re-tagged (retag_help_dat, in
// help_database/retag.h). Under
// MONO, HELP_ATTR and HELP_COL then take the monochrome palette while
// DEF_ATTR and HEAD_TAG keep the file's help-body attribute. A palette file
// that cannot be written is not reported (see save_palette).
void DISKATTRIB(Runtime& rt, RW rw, bool builtin = false);

// DISKATTRIB(rt, RW::kWrite) telling whether palette.hlp was written. When it was
// not (a read-only directory, a full disk), nothing else changes: the
// display state stays as it was and HELP.DAT is not re-tagged. The replaced
// palette.hlp is kept as its next generation, whose path goes to `kept`
// ("" when there was no file); one that cannot be kept is a palette not
// written.
bool save_palette(Runtime& rt, std::string* kept = nullptr);

// The display state of the palette file (the built-in palette filling what
// it lacks), as DISKATTRIB "R" derives it, but writing nothing: no palette
// file is made or completed and HELP.DAT is not re-tagged. For readers that
// must leave the help directory as it is.
void read_display_state(Runtime& rt);

// Under MONO, HELP_ATTR and HELP_COL take the monochrome palette. The
// loads do it themselves, except read_display_state, whose caller may keep
// the colour palette and apply this to a copy.
void apply_mono(Runtime& rt);

// DISKATTRIB(RW::kRead) without the re-tagging pass, for a caller that holds
// HELP.DAT itself: a palette.hlp that is there is read (and completed when
// short); none gives the built-in palette, written to palette.hlp when
// `write_missing`. False when that file could not be written.
bool read_palette(Runtime& rt, bool write_missing);

}  // namespace tipsmith
