#pragma once
// The palette of the help windows (seven attribute bytes kept in
// palette.hlp in the help directory) and the display state derived from it:
// HELP_ATTR, HELP_COL, DEF_ATTR and HEAD_TAG.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tables/dbf_file.h"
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

// "#" DEF_ATTR "$" DEF_ATTR "$": the first five bytes of a topic heading
// record of HELP.DAT.
std::string head_tag(std::uint8_t def_attr);

// Whether DISKATTRIB loads or saves the palette.
enum class RW { kRead, kWrite };

// Loads (RW::kRead) or saves (RW::kWrite) the palette and derives the display state
// of rt.display from it. A load with `builtin` reads and writes no file and
// leaves HELP.DAT alone (the built-in palette only colours the program's own
// help). Otherwise, when the help-body attribute differs from the one
// HELP.DAT was tagged with, HELP.DAT is re-tagged (retag_help_dat). Under
// MONO, HELP_ATTR and HELP_COL then take the monochrome palette while
// DEF_ATTR and HEAD_TAG keep the file's help-body attribute. A palette file
// that cannot be written is not reported (see save_palette).
void DISKATTRIB(Runtime& rt, RW rw, bool builtin = false);

// DISKATTRIB(rt, RW::kWrite) telling whether palette.hlp was written. When it was
// not (a read-only directory, a full disk), nothing else changes: the
// display state stays as it was and HELP.DAT is not re-tagged.
bool save_palette(Runtime& rt);

// The display state of the palette file (the built-in palette filling what
// it lacks), as DISKATTRIB "R" derives it, but writing nothing: no palette
// file is made or completed and HELP.DAT is not re-tagged. For readers that
// must leave the help directory as it is.
void read_display_state(Runtime& rt);

// The re-tagging pass: when the first topic heading of HPATH + "help.dat"
// does not begin with rt.display.HEAD_TAG, every cell from that heading on
// whose attribute equals the heading's first attribute is given DEF_ATTR.
// The database is rebuilt beside itself and renamed into place (its header,
// guard byte included, is kept), with the "U P D A T I N G" box on screen
// meanwhile. Returns true when the file was rewritten. Failures go through
// rt.guarded; a failure given back leaves the old file as it was. With
// `wait`, another process's hold is waited for as with_help_file waits (a
// run without an error router does not wait: it re-tags another time).
bool retag_help_dat(Runtime& rt, bool wait = false);
// The same pass on a help database the caller holds open. Without
// `in_place`, the table is rebuilt beside itself and put in place, and `db`
// becomes the new table, still held; `in_place` rewrites the records of
// `db` itself (a table not yet in place, such as one being built). Returns
// true when anything was rewritten; failures throw SystemError.
bool retag_table(Runtime& rt, DbfFile& db, bool in_place);

// DISKATTRIB(RW::kRead) without the re-tagging pass, for a caller that holds
// HELP.DAT itself: a palette.hlp that is there is read (and completed when
// short); none gives the built-in palette, written to palette.hlp when
// `write_missing`. False when that file could not be written.
bool read_palette(Runtime& rt, bool write_missing);

}  // namespace tipsmith
