/*
 * Escapes text for the pages' HTML and JSON. append_escaped passes valid UTF-8 through and takes
 * other bytes as code page 437. Every code page 437 byte goes through a 256-entry table built
 * once. The markup characters &, <, > and " share one set of references.
 */
#include "web/html_text.h"

#include <array>

#include "platform/console/cp437.h"

namespace tipsmith::web {
namespace {

// The character reference of a character that markup reserves, else null.
const char* reference(char c) {
    // The apostrophe is not escaped, so values written with these functions belong in
    // double-quoted attributes.
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        default:
            return nullptr;
    }
}

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A byte from 0x80 up starts a UTF-8 sequence only when utf8_sequence accepts it, and then
        // the whole sequence is copied. A lone 0x82 is instead converted as one code page 437
        // character.
        if (c >= 0x80) {
            char32_t cp = 0;
            const int len = cp437::utf8_sequence(text.substr(i), cp);
            if (len > 0) {
                out.append(text.substr(i, static_cast<std::size_t>(len)));
                i += static_cast<std::size_t>(len);
            } else {
                cp437::append_utf8(out, c);
                ++i;
            }
            continue;
        }
        if (const char* ref = reference(static_cast<char>(c)))
            out += ref;
        else if (c < 0x20 || c == 0x7F)
            cp437::append_utf8(out, c);  // no control character reaches a page
        else
            out += static_cast<char>(c);
        ++i;
    }
}

std::string_view cp437_html(std::uint8_t byte) {
    // Made once: every page writes each of its cells through it.
    static const std::array<std::string, 256> kForms = [] {
        std::array<std::string, 256> forms;
        for (int b = 0; b < 256; ++b) {
            const char* ref = reference(static_cast<char>(b));
            if (ref)
                forms[b] = ref;
            else
                cp437::append_utf8(forms[b], static_cast<std::uint8_t>(b));
        }
        return forms;
    }();
    return kForms[byte];
}

void append_cp437_escaped(std::string& out, std::string_view cp437) {
    for (const char ch : cp437) out += cp437_html(static_cast<std::uint8_t>(ch));
}

void append_cp437_json(std::string& out, std::string_view cp437) {
    for (const char ch : cp437) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '<':
                out += "\\u003c";
                break;
            case '>':
                out += "\\u003e";
                break;
            case '&':
                out += "\\u0026";
                break;
            default:
                cp437::append_utf8(out, static_cast<std::uint8_t>(ch));
        }
    }
}

std::string cp437_to_utf8(std::string_view cp437) {
    return cp437::to_utf8(cp437);
}

}  // namespace tipsmith::web
