/*
 * Decides whether HELP.TXT is UTF-8, and converts lines between UTF-8 and code page 437.
 * looks_like_utf8 and text_form judge the bytes. file_text_form reads only what the setting needs:
 * the whole file for AUTO, the three byte-order-mark bytes for UTF8, and nothing for CP437. For
 * AUTO, a plain-ASCII text goes to the locale. The line conversions hand each character to the
 * cp437 helpers.
 */
#include "helpdb/help_text_charset.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/console/cp437.h"

namespace tipsmith {

bool looks_like_utf8(std::string_view bytes) {
    // Ctrl-Z ends the text, so the bytes after it are never judged.
    if (const void* z = std::memchr(bytes.data(), '\x1a', bytes.size()))
        bytes =
            bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(z) - bytes.data()));
    bool multi = false;
    while (!bytes.empty()) {
        bytes.remove_prefix(cp437::ascii_run(bytes));
        if (bytes.empty()) break;
        char32_t cp;
        const int n = cp437::utf8_sequence(bytes, cp);
        // A single invalid sequence anywhere rejects the whole text.
        if (n == 0) return false;
        multi = true;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // Pure ASCII gives false, since nothing in it proves UTF-8.
    return multi;
}

TextForm text_form(std::string_view bytes, Charset setting) {
    TextForm form;
    form.utf8 = setting == Charset::UTF8 || (setting == Charset::AUTO && looks_like_utf8(bytes));
    form.bom = form.utf8 && bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
    return form;
}

bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang) {
    for (const char* value : {lc_all, lc_ctype, lang}) {
        if (value == nullptr || *value == '\0') continue;
        std::string name(value);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Only the first variable that is set and not empty decides: with LC_ALL="C" and
        // LANG="en_US.UTF-8", the result is false.
        return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
    }
    return false;
}

bool locale_is_utf8() {
    return locale_is_utf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

TextForm file_text_form(const std::string& path, Charset setting, bool utf8_locale) {
    std::string bytes;
    if (setting == Charset::AUTO) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (setting == Charset::UTF8) {
        std::ifstream in(path, std::ios::binary);
        bytes.resize(kUtf8Bom.size());
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A file shorter than three bytes keeps only what was read, so its bom stays false.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    TextForm form = text_form(bytes, setting);
    if (setting == Charset::AUTO && !form.utf8 && utf8_locale)
        form.utf8 = cp437::ascii_run(bytes) == bytes.size();
    return form;
}

Utf8Line utf8_to_cp437(std::string_view line, std::size_t columns, std::string& out) {
    const cp437::Utf8Met met = cp437::append_from_utf8(line, columns, out);
    return {met.unrepresentable, met.invalid};
}

void cp437_to_utf8(std::string_view bytes, std::string& out) {
    for (unsigned char b : bytes) {
        // Printable ASCII and the tab pass through unchanged. Control bytes, 127 and everything
        // above it go out as the UTF-8 of their glyph.
        if ((b >= 0x20 && b < 0x7F) || b == '\t')
            out += static_cast<char>(b);
        else
            cp437::append_utf8(out, b);
    }
}

}  // namespace tipsmith
