#include "helpdb/help_text_charset.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/console/cp437.h"

namespace tipsmith {

namespace {

// Every glyph of the code page lies below this code point.
constexpr char32_t kGlyphLimit = 0x2670;

// The code page 437 byte of each code point from 128 up to kGlyphLimit, 0
// where there is none.
const std::array<std::uint8_t, kGlyphLimit>& glyph_bytes() {
    static const auto table = [] {
        std::array<std::uint8_t, kGlyphLimit> t{};
        for (int b = 1; b < 256; ++b) {
            const char32_t cp = cp437::to_unicode(static_cast<std::uint8_t>(b));
            if (cp >= 0x80 && cp < kGlyphLimit) t[cp] = static_cast<std::uint8_t>(b);
        }
        return t;
    }();
    return table;
}

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence of two or more bytes at `p`, with
// its code point; 0 when the bytes there are not one.
int sequence(const unsigned char* p, const unsigned char* end, char32_t& cp) {
    const unsigned char c = p[0];
    const std::size_t left = static_cast<std::size_t>(end - p);
    if (c >= 0xC2 && c <= 0xDF) {
        if (left < 2 || !continuation(p[1])) return 0;
        cp = static_cast<char32_t>((c & 0x1F) << 6 | (p[1] & 0x3F));
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !continuation(p[1]) || !continuation(p[2])) return 0;
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F)) return 0;
        cp = static_cast<char32_t>((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3])) return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F)) return 0;
        cp = static_cast<char32_t>((c & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 |
                                   (p[3] & 0x3F));
        return 4;
    }
    return 0;
}

// The length of the run of bytes below 128 from `p`, eight at a time.
std::size_t ascii_run(const unsigned char* p, const unsigned char* end) {
    const unsigned char* q = p;
    while (end - q >= 8) {
        std::uint64_t w;
        std::memcpy(&w, q, 8);
        if ((w & 0x8080808080808080ULL) != 0) break;
        q += 8;
    }
    while (q < end && *q < 0x80) ++q;
    return static_cast<std::size_t>(q - p);
}

}  // namespace

bool looks_like_utf8(std::string_view bytes) {
    if (const void* z = std::memchr(bytes.data(), '\x1a', bytes.size()))
        bytes =
            bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(z) - bytes.data()));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    bool multi = false;
    while (p < end) {
        p += ascii_run(p, end);
        if (p == end) break;
        char32_t cp;
        const int n = sequence(p, end, cp);
        if (n == 0) return false;
        multi = true;
        p += n;
    }
    return multi;
}

TextForm text_form(std::string_view bytes, Charset setting) {
    TextForm form;
    form.utf8 = setting == Charset::UTF8 || (setting == Charset::AUTO && looks_like_utf8(bytes));
    form.bom = form.utf8 && bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
    return form;
}

TextForm file_text_form(const std::string& path, Charset setting) {
    std::string bytes;
    if (setting == Charset::AUTO) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (setting == Charset::UTF8) {
        std::ifstream in(path, std::ios::binary);
        bytes.resize(kUtf8Bom.size());
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    return text_form(bytes, setting);
}

Utf8Line utf8_to_cp437(std::string_view line, std::size_t columns, std::string& out) {
    Utf8Line met;
    const auto& table = glyph_bytes();
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const auto* end = p + line.size();
    while (p < end && columns > 0) {
        const std::size_t run = std::min(ascii_run(p, end), columns);
        out.append(reinterpret_cast<const char*>(p), run);
        p += run;
        columns -= run;
        if (p == end || columns == 0) break;
        char32_t cp = 0;
        const int n = sequence(p, end, cp);
        std::uint8_t b = '?';
        if (n == 0) {
            met.invalid = true;
            p += 1;
        } else {
            p += n;
            if (cp < kGlyphLimit && table[cp] != 0)
                b = table[cp];
            else
                met.unrepresentable = true;
        }
        out += static_cast<char>(b);
        --columns;
    }
    return met;
}

void cp437_to_utf8(std::string_view bytes, std::string& out) {
    for (unsigned char b : bytes) {
        if ((b >= 0x20 && b < 0x7F) || b == '\t')
            out += static_cast<char>(b);
        else
            cp437::append_utf8(out, b);
    }
}

}  // namespace tipsmith
