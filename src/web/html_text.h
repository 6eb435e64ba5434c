#pragma once
// Text made safe for the pages: nothing the help holds can become markup or
// script. Help text is code page 437; what the user types (a title) is UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace tipsmith::web {

// Appends UTF-8 `text` escaped for element content and quoted attribute
// values (&, <, >, " as character references). Bytes that are not valid
// UTF-8 are taken as code page 437 characters, so the page stays UTF-8.
void append_escaped(std::string& out, std::string_view text);

// One code page 437 character as append_cp437_escaped writes it.
std::string_view cp437_html(std::uint8_t byte);

// Appends code page 437 characters as their Unicode glyphs (those of the
// control codes 1-31 and 127 included, 0 as a blank), escaped as above.
void append_cp437_escaped(std::string& out, std::string_view cp437);

// Appends code page 437 characters as the inside of a JSON string (every
// byte as its glyph, so a JSON control character never appears), with
// "<", ">" and "&" as \u escapes, so the string can stand inside a
// <script> element without ending it.
void append_cp437_json(std::string& out, std::string_view cp437);

// Code page 437 text as UTF-8, without escaping.
std::string cp437_to_utf8(std::string_view cp437);

}  // namespace tipsmith::web
