#include "viewer/host_options.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace tipsmith {
namespace {

constexpr int kWords = 10;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The first ten words of the line, reassembled with one blank before each,
// in upper case.
std::string command_line(const std::vector<std::string>& args) {
    std::string line;
    int n = 0;
    for (const std::string& arg : args) {
        std::size_t i = 0;
        while (i < arg.size() && n < kWords) {
            while (i < arg.size() && is_blank(arg[i])) ++i;
            const std::size_t start = i;
            while (i < arg.size() && !is_blank(arg[i])) ++i;
            if (i > start) {
                line += ' ';
                line += arg.substr(start, i - start);
                ++n;
            }
        }
    }
    for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return line;
}

// The value after the first occurrence of `key`, up to a blank; `found`
// tells whether the key occurs at all.
std::string value_of(const std::string& line, std::string_view key, bool& found) {
    const std::size_t at = line.find(key);
    found = at != std::string::npos;
    if (!found) return {};
    std::size_t end = at + key.size();
    while (end < line.size() && !is_blank(line[end])) ++end;
    return line.substr(at + key.size(), end - at - key.size());
}

bool begins(const std::string& value, std::string_view with) {
    return !value.empty() && value.compare(0, with.size(), with) == 0;
}

// Leading blanks, an optional sign, digits and one decimal point; 0 when
// the value does not begin with a number.
double number_at_start(const std::string& value) {
    std::size_t i = 0;
    while (i < value.size() && value[i] == ' ') ++i;
    std::size_t end = i;
    if (end < value.size() && (value[end] == '+' || value[end] == '-')) ++end;
    bool point = false, digits = false;
    for (; end < value.size(); ++end) {
        const char c = value[end];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    return digits ? std::strtod(value.substr(i, end - i).c_str(), nullptr) : 0;
}

}  // namespace

Settings read_help_options(const std::vector<std::string>& words, bool colour_display) {
    Settings s;
    s.MONO = !colour_display;
    const std::string line = command_line(words);
    if (line.empty()) return s;
    bool found = false;
    std::string v = value_of(line, "FRAG=", found);
    if (found) s.NO_FRAGMEN = begins(v, "OFF");
    v = value_of(line, "MONO=", found);
    if (found) s.MONO = begins(v, "ON");
    v = value_of(line, "EXPLODE=", found);
    if (found) s.EXPLODE = !begins(v, "OFF");
    v = value_of(line, "EXPLINCR=", found);
    if (found) s.EXPL_IN = number_at_start(v);
    v = value_of(line, "EXPLSPEED=", found);
    if (found) s.EXPL_DL = number_at_start(v);
    v = value_of(line, "SHADOW=", found);
    if (found) s.SHADOW = !begins(v, "OFF");
    if (line.find("PATH") != std::string::npos) s.HPATH = value_of(line, "PATH=", found);
    return s;
}

}  // namespace tipsmith
