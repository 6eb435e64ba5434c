#pragma once
// The manual's cover and footer details: what the cover questions ask and
// the print verb takes from its options.
#include <array>
#include <string>

namespace tipsmith {

struct CoverDetails {
    std::string TITLE;       // boxed on the cover page
    std::string SHRT_TITLE;  // left part of every page footer
    std::string BUS;         // centred on the cover page
    std::string SHRT_BUS;    // centred in every page footer
    std::string ADDRESS;     // centred on the cover page
    std::string PHONE;       // centred on the cover page
};

// One detail as it is asked for: its name, its width while edited, the hint
// its field starts with (padded to the width), and where the field stands on
// the cover questions' screen.
struct CoverField {
    const char* name;
    int width;
    const char* hint;
    int row;
    int col;
    std::string CoverDetails::*value;
};

// In the order they are edited.
extern const std::array<CoverField, 6> kCoverFields;

// The details as the questions start: every hint padded to its width.
CoverDetails default_cover();

// Every detail without its trailing blanks.
void trim_cover(CoverDetails& cover);

}  // namespace tipsmith
