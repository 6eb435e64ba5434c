#pragma once
// Test inputs spelled byte by byte or line by line.
#include <initializer_list>
#include <string>
#include <vector>

namespace tipsmith::testing {

// The bytes with the given codes, 0 included.
inline std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// The lines, each ended by CR LF as in a help text.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// The bytes as a failure message shows them best: Esc as \e, other control
// and high bytes as \xNN.
inline std::string visible(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        if (b == 0x1B)
            out += "\\e";
        else if (b < 0x20 || b >= 0x7F)
            out += "\\x" + std::string(1, "0123456789abcdef"[b >> 4]) + "0123456789abcdef"[b & 15];
        else
            out += static_cast<char>(b);
    }
    return out;
}

}  // namespace tipsmith::testing
