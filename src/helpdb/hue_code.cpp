/*
 * Packs the 72 attribute bytes of a help line into run-length pairs and unpacks them. encode_hue
 * pads the line with DEF_ATTR, writes each run as a mapped attribute byte and a length byte, and
 * reports the runs and substitutions. ENCRYPTHUE, hue_runs and hue_needs_substitution call it and
 * keep one of its results; DECRYPTHUE and decode_hue read the pairs back through attr_of.
 */
#include "helpdb/hue_code.h"

#include <algorithm>

namespace tipsmith {

namespace {

constexpr char kCodeFor26 = 17;
constexpr char kCodeFor13 = 119;

char hue_char(char attr) {
    switch (static_cast<unsigned char>(attr)) {
        case 26:
            return kCodeFor26;
        case 13:
            return kCodeFor13;
        case 0:
            return static_cast<char>(128);
        case 10:
            return static_cast<char>(138);
        default:
            return attr;
    }
}

// Only 17 and 119 are mapped back; a code of 128 or 138 decodes as itself, not as 0 or 10.
char attr_of(char code) {
    if (code == kCodeFor26) return 26;
    if (code == kCodeFor13) return 13;
    return code;
}

// A full line of 72 gives 104, the "h" of a one-attribute code.
char count_char(int count) {
    return static_cast<char>(count + 32);
}

}  // namespace

HueCode encode_hue(std::string_view hues, std::uint8_t DEF_ATTR, std::string& code) {
    char line[kLineCells];
    const std::size_t given = std::min<std::size_t>(hues.size(), kLineCells);
    std::copy_n(hues.data(), given, line);
    std::fill(line + given, line + kLineCells, static_cast<char>(DEF_ATTR));

    HueCode info;
    code.clear();
    auto put = [&](char attr) {
        code += hue_char(attr);
        info.substituted = info.substituted || attr == 0 || attr == 10;
    };
    char a = line[0];
    int count = 1;
    put(a);
    // On each change the previous run's length and then the new attribute are appended. Example,
    // DEF_ATTR 7 with cells 0 and 1 in 31: the code starts with 31, at cell 2 gets CHR(34) and 7,
    // and the end adds CHR(102) for the 70 sevens; runs is 2.
    for (int i = 1; i < kLineCells; ++i) {
        if (line[i] != a) {
            code += count_char(count);
            a = line[i];
            put(a);
            ++info.runs;
            count = 1;
        } else {
            ++count;
        }
    }
    // The whole line is in a single attribute.
    if (code.size() == 1) {
        // The raw byte decides, so a default of 13 or 26 also gives "".
        if (static_cast<unsigned char>(a) == DEF_ATTR) {
            code.clear();
            info.substituted = false;
        } else {
            code += count_char(kLineCells);
        }
        return info;
    }
    // Closes the last run with its length.
    if (code.size() % 2 == 1) code += count_char(count);
    return info;
}

std::string ENCRYPTHUE(std::string_view hues, std::uint8_t DEF_ATTR) {
    std::string code;
    encode_hue(hues, DEF_ATTR, code);
    return code;
}

std::string DECRYPTHUE(std::string_view hue_field, std::uint8_t DEF_ATTR) {
    std::string_view code = hue_field;
    while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
    std::string hues;
    for (std::size_t i = 0; i < code.size(); i += 2) {
        // A pair cut short by the end counts 0 and adds nothing; the result may exceed 72, since
        // only a short one is padded.
        int count = i + 1 < code.size() ? static_cast<unsigned char>(code[i + 1]) - 32 : 0;
        if (count > 0) hues.append(static_cast<std::size_t>(count), attr_of(code[i]));
    }
    if (hues.size() < kLineCells) hues.resize(kLineCells, static_cast<char>(DEF_ATTR));
    return hues;
}

void decode_hue(std::string_view hue_field, std::uint8_t DEF_ATTR, char (&out)[kLineCells]) {
    static const std::string kBlanks(kHueWidth, ' ');
    std::string_view code = hue_field;
    // Most lines carry no colours: a blank field is told at once.
    if (code.size() <= kBlanks.size() && code == std::string_view(kBlanks).substr(0, code.size()))
        code = {};
    while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
    int filled = 0;
    // filled stops at 72: a later count is clipped to the room left and the remaining pairs are
    // skipped.
    for (std::size_t i = 0; i + 1 < code.size() && filled < kLineCells; i += 2) {
        int count = static_cast<unsigned char>(code[i + 1]) - 32;
        if (count <= 0) continue;
        count = std::min(count, kLineCells - filled);
        std::fill_n(out + filled, count, attr_of(code[i]));
        filled += count;
    }
    std::fill(out + filled, out + kLineCells, static_cast<char>(DEF_ATTR));
}

int hue_runs(std::string_view hues, std::uint8_t DEF_ATTR) {
    std::string code;
    return encode_hue(hues, DEF_ATTR, code).runs;
}

bool hue_needs_substitution(std::string_view hues, std::uint8_t DEF_ATTR) {
    std::string code;
    return encode_hue(hues, DEF_ATTR, code).substituted;
}

}  // namespace tipsmith
