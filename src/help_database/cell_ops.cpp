/*
 * Splits and joins cell strings whose even bytes are characters and odd bytes attributes; each
 * function reaches cell c at byte 2c or 2c+1 and stops at whichever length runs out first.
 */
#include "help_database/cell_ops.h"

#include <algorithm>

namespace tipsmith {

void pull_characters(std::string_view cells, std::string& out) {
    // A 5-byte string gives 3 characters, bytes 0, 2 and 4; a trailing odd byte counts as a
    // character.
    out.resize((cells.size() + 1) / 2);
    for (std::size_t c = 0; c < out.size(); ++c) out[c] = cells[2 * c];
}

std::string characters(std::string_view cells) {
    std::string out;
    pull_characters(cells, out);
    return out;
}

void pull_attributes(std::string_view cells, std::string& out) {
    // Only whole cells count, so a 5-byte string gives 2 attributes, bytes 1 and 3.
    out.resize(cells.size() / 2);
    for (std::size_t c = 0; c < out.size(); ++c) out[c] = cells[2 * c + 1];
}

std::string attributes(std::string_view cells) {
    std::string out;
    pull_attributes(cells, out);
    return out;
}

void weave_cells(std::span<char> out, std::string_view chars, std::string_view attrs) {
    // The shortest of the three bounds the weave; cells of `out` beyond it are left as they were.
    const std::size_t n = std::min({out.size() / 2, chars.size(), attrs.size()});
    for (std::size_t c = 0; c < n; ++c) {
        out[2 * c] = chars[c];
        out[2 * c + 1] = attrs[c];
    }
}

void put_characters(std::string& cells, std::string_view text) {
    // (cells.size() + 1) / 2 lets text reach a trailing odd byte.
    const std::size_t n = std::min((cells.size() + 1) / 2, text.size());
    for (std::size_t c = 0; c < n; ++c) cells[2 * c] = text[c];
}

void put_attributes(std::string& cells, std::string_view attrs) {
    const std::size_t n = std::min(cells.size() / 2, attrs.size());
    for (std::size_t c = 0; c < n; ++c) cells[2 * c + 1] = attrs[c];
}

void fill_attributes(std::string& cells, char attr) {
    for (std::size_t c = 0; c < cells.size() / 2; ++c) cells[2 * c + 1] = attr;
}

void blank_characters(std::string& cells) {
    for (std::size_t c = 0; c < (cells.size() + 1) / 2; ++c) cells[2 * c] = ' ';
}

std::string blank_cells(int n, char attr) {
    // An n of zero or less gives an empty string.
    std::string out;
    for (int c = 0; c < n; ++c) {
        out += ' ';
        out += attr;
    }
    return out;
}

void recolour(std::span<char> cells, char from, char to) {
    // Only whole cells are looked at, so a trailing odd byte is never recoloured.
    for (std::size_t c = 0; c < cells.size() / 2; ++c)
        if (cells[2 * c + 1] == from) cells[2 * c + 1] = to;
}

}  // namespace tipsmith
