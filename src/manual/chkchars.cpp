#include "manual/chkchars.h"

#include <array>

namespace tipsmith {

const std::string_view BADCHARS{"\x11<\x10>\x18^\x19v\x1a>\x1b<\x1e^\x1fv", 16};

std::string CHKCHARS(std::string_view STRING) {
    // The pairs applied in table order, folded into one table: what each
    // byte has become after all of them.
    static const std::array<char, 256> kPrinted = [] {
        std::array<char, 256> map{};
        for (int b = 0; b < 256; ++b) map[b] = static_cast<char>(b);
        for (std::size_t pair = 0; pair + 1 < BADCHARS.size(); pair += 2)
            for (char& c : map)
                if (c == BADCHARS[pair]) c = BADCHARS[pair + 1];
        return map;
    }();
    std::string out(STRING);
    for (char& c : out) c = kPrinted[static_cast<unsigned char>(c)];
    return out;
}

}  // namespace tipsmith
