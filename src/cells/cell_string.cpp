/*
 * Converts between cell strings and separate text and hue strings, one byte at a time. Every read
 * goes through byte_at, which gives zero past either end, so a count larger than an argument is
 * harmless, and each loop stops at the first zero byte. Counts are passed through whole_number
 * first.
 */
#include "cells/cell_string.h"

#include <algorithm>

#include "cells/whole_number.h"

namespace tipsmith {
namespace {

// Gives zero for a negative index or one past the end; the loops below treat that zero as the end
// of the argument.
char byte_at(std::string_view s, std::int64_t i) {
    return i >= 0 && i < static_cast<std::int64_t>(s.size()) ? s[static_cast<std::size_t>(i)]
                                                             : '\0';
}

// The prefix of `s` before its first zero byte.
std::string up_to_zero(std::string s) {
    auto zero = s.find('\0');
    if (zero != std::string::npos) s.resize(zero);
    return s;
}

}  // namespace

std::string PUSHATTR(std::string_view text, double n, std::string_view hues) {
    std::string out;
    const std::int64_t count = whole_number(n);
    // With text "Hi", n 5 and three hue bytes, the result is two cells, because the third
    // character read is zero.
    for (std::int64_t i = 0; i < count; ++i) {
        char ch = byte_at(text, i);
        if (ch == '\0') break;
        out += ch;
        char attr = byte_at(hues, i);
        if (attr == '\0') break;
        out += attr;
    }
    return out;
}

std::string PULLATTR(std::string_view cells, double n) {
    std::string out;
    const std::int64_t limit = whole_number(n);
    // Only the odd bytes below n are read: n 5 reads bytes 1 and 3, and n 6 reads bytes 1, 3 and
    // 5.
    for (std::int64_t p = 1; p < limit; p += 2) {
        char attr = byte_at(cells, p);
        if (attr == '\0') break;
        out += attr;
    }
    return out;
}

std::string PULLTEXT(std::string_view cells, double n) {
    std::string out;
    const std::int64_t limit =
        std::min<std::int64_t>(whole_number(n), static_cast<std::int64_t>(cells.size()));
    // The limit is clamped to the length first. n 5 takes the characters at bytes 0 and 2 only,
    // because a cell counts only when its attribute byte is also below the limit.
    for (std::int64_t p = 0; p + 1 < limit; p += 2) {
        char ch = cells[static_cast<std::size_t>(p)];
        if (ch == '\0') break;
        out += ch;
    }
    return out;
}

std::string NEWATTR(std::string_view cells, double n, std::string_view attr) {
    std::string out(cells);
    // All of the attribute bytes get the same value. An empty attr gives zero, so for n of 2 or
    // more the result is the first character alone.
    const char value = byte_at(attr, 0);
    const std::int64_t limit =
        std::min<std::int64_t>(whole_number(n), static_cast<std::int64_t>(out.size()));
    for (std::int64_t p = 1; p < limit; p += 2) out[static_cast<std::size_t>(p)] = value;
    return up_to_zero(std::move(out));
}

}  // namespace tipsmith
