#include "helpdb/hue_code.h"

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

char attr_of(char code) {
    if (code == kCodeFor26) return 26;
    if (code == kCodeFor13) return 13;
    return code;
}

char count_char(int count) {
    return static_cast<char>(count + 32);
}

// The line's 72 attributes, short input padded with the default.
std::string full_line(std::string_view hues, std::uint8_t def_attr) {
    std::string line(hues.substr(0, kLineCells));
    line.resize(kLineCells, static_cast<char>(def_attr));
    return line;
}

}  // namespace

std::string ENCRYPTHUE(std::string_view hues, std::uint8_t DEF_ATTR) {
    const std::string line = full_line(hues, DEF_ATTR);
    char a = line[0];
    int count = 1;
    std::string code(1, hue_char(a));
    for (int i = 1; i < kLineCells; ++i) {
        if (line[i] != a) {
            code += count_char(count);
            a = line[i];
            code += hue_char(a);
            count = 1;
        } else {
            ++count;
        }
    }
    if (code.size() == 1) {
        // The raw byte decides, so a default of 13 or 26 also gives "".
        if (static_cast<unsigned char>(a) == DEF_ATTR) return "";
        return code + count_char(kLineCells);
    }
    if (code.size() % 2 == 1) code += count_char(count);
    return code;
}

std::string DECRYPTHUE(std::string_view hue_field, std::uint8_t DEF_ATTR) {
    std::string_view code = hue_field;
    while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
    std::string hues;
    for (std::size_t i = 0; i < code.size(); i += 2) {
        int count = i + 1 < code.size() ? static_cast<unsigned char>(code[i + 1]) - 32 : 0;
        if (count > 0) hues.append(static_cast<std::size_t>(count), attr_of(code[i]));
    }
    if (hues.size() < kLineCells) hues.resize(kLineCells, static_cast<char>(DEF_ATTR));
    return hues;
}

int hue_runs(std::string_view hues, std::uint8_t DEF_ATTR) {
    const std::string line = full_line(hues, DEF_ATTR);
    int runs = 1;
    for (int i = 1; i < kLineCells; ++i)
        if (line[i] != line[i - 1]) ++runs;
    return runs;
}

bool hue_needs_substitution(std::string_view hues, std::uint8_t DEF_ATTR) {
    const std::string line = full_line(hues, DEF_ATTR);
    bool one_run = hue_runs(line, DEF_ATTR) == 1;
    if (one_run && static_cast<unsigned char>(line[0]) == DEF_ATTR) return false;
    for (char c : line)
        if (c == 0 || c == 10) return true;
    return false;
}

}  // namespace tipsmith
