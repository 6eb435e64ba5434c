#include "manual/chkchars.h"

namespace tipsmith {

const std::string_view BADCHARS{"\x11<\x10>\x18^\x19v\x1a>\x1b<\x1e^\x1fv", 16};

std::string CHKCHARS(std::string_view STRING) {
    std::string out(STRING);
    for (std::size_t pair = 0; pair + 1 < BADCHARS.size(); pair += 2)
        for (char& c : out)
            if (c == BADCHARS[pair]) c = BADCHARS[pair + 1];
    return out;
}

}  // namespace tipsmith
