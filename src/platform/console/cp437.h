#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tipsmith::cp437 {

// The Unicode code point shown for a code page 437 byte (0 shows as a blank;
// 1-31 as the PC glyphs, 127 as a house).
char32_t to_unicode(std::uint8_t byte);
// Appends the UTF-8 form of one code page 437 byte.
void append_utf8(std::string& out, std::uint8_t byte);
// The bytes as UTF-8 text.
std::string to_utf8(std::string_view bytes);
// The code page 437 byte of a code point; `fallback` when it has none.
std::uint8_t from_unicode(char32_t cp, std::uint8_t fallback = '?');
// UTF-8 text as code page 437 bytes, as append_from_utf8 makes them.
std::string from_utf8(std::string_view text);

// What a conversion from UTF-8 met besides characters of code page 437.
struct Utf8Met {
    bool unrepresentable = false;  // a character with no code page 437 form
    bool invalid = false;          // bytes that are not UTF-8
};

// Appends to `out` the code page 437 form of UTF-8 text, at most `columns`
// characters of it: bytes below 128 stand for themselves, every other
// character becomes the byte whose glyph it is (the glyphs of the control
// codes included), and a character with no code page 437 form, or each byte
// that does not belong to a valid sequence, becomes "?".
Utf8Met append_from_utf8(std::string_view text, std::size_t columns, std::string& out);

// The length of the valid UTF-8 sequence of two or more bytes at the start
// of `bytes`, its code point in `cp`; 0 when they do not start one.
int utf8_sequence(std::string_view bytes, char32_t& cp);

// The length of the run of bytes below 128 at the start of `bytes`.
std::size_t ascii_run(std::string_view bytes);

}  // namespace tipsmith::cp437
