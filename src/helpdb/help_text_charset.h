#pragma once
// The character sets HELP.TXT is read and written in. Code page 437 is the
// format's own: one byte a character. UTF-8 is read into code page 437 (each
// character as the byte whose glyph it is, the glyphs of the control codes
// included) and written back glyph for glyph, so that everything stored
// stays code page 437 and the fixed-width columns count characters.
#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace tipsmith {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// How a HELP.TXT is (to be) written.
struct TextForm {
    bool utf8 = false;
    bool bom = false;  // a UTF-8 text that starts with a byte-order mark
};

// Whether `bytes`, up to the first Ctrl-Z, are valid UTF-8 with at least one
// multi-byte sequence.
bool looks_like_utf8(std::string_view bytes);

// The form of a text of these bytes under CHARSET=: UTF8 and CP437 decide;
// AUTO takes UTF-8 when looks_like_utf8.
TextForm text_form(std::string_view bytes, Charset setting);

// Whether the locale the user works in is UTF-8: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty names a UTF-8 character set
// ("C.UTF-8", "de_DE.utf8"); with none set, the C locale, which is not.
bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang);
// The same for this process's environment.
bool locale_is_utf8();

// The form HELP.TXT at `path` is written back in under CHARSET=: UTF8 and
// CP437 decide; AUTO keeps a text in UTF-8 (as text_form finds it) or one
// with bytes above 127 in code page 437, and writes a text of plain ASCII
// (or no text at all) in UTF-8 when `utf8_locale`, else in code page 437.
// Reads only the bytes that decide.
TextForm file_text_form(const std::string& path, Charset setting, bool utf8_locale);

// What reading a line of UTF-8 met besides characters of code page 437.
struct Utf8Line {
    bool unrepresentable = false;  // a character with no code page 437 form
    bool invalid = false;          // bytes that are not UTF-8
};

// Appends to `out` the code page 437 form of one line of UTF-8 (no line end
// inside), at most `columns` characters of it. Bytes below 128 stand for
// themselves; a character with no code page 437 form, and each byte that
// does not belong to a valid sequence, becomes "?".
Utf8Line utf8_to_cp437(std::string_view line, std::size_t columns, std::string& out);

// Appends to `out` the UTF-8 form of the code page 437 bytes of a line (its
// end not included): each byte as its glyph (1 to 31 as ☺ … ▼, so CR and LF
// as ♪ and ◙, 127 as ⌂), except the tab, which stays.
void cp437_to_utf8(std::string_view bytes, std::string& out);

}  // namespace tipsmith
