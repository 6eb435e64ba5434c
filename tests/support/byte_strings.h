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

}  // namespace tipsmith::testing
