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
// UTF-8 text as code page 437 bytes (for writing expected screens in tests).
std::string from_utf8(std::string_view text);

}  // namespace tipsmith::cp437
