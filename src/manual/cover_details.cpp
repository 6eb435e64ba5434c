#include "manual/cover_details.h"

namespace tipsmith {

const std::array<CoverField, 6> kCoverFields{{
    {"TITLE", 60, "Title (possibly followed by (C))", 10, 10, &CoverDetails::TITLE},
    {"SHRT_TITLE", 20, "", 11, 29, &CoverDetails::SHRT_TITLE},
    {"BUS", 60, "(alternatively, possibly preceded by (C))", 13, 10, &CoverDetails::BUS},
    {"SHRT_BUS", 30, "", 14, 29, &CoverDetails::SHRT_BUS},
    {"ADDRESS", 60, "Street, City, State, Zipcode", 16, 10, &CoverDetails::ADDRESS},
    {"PHONE", 60, "Include area codes", 19, 10, &CoverDetails::PHONE},
}};

CoverDetails default_cover() {
    CoverDetails cover;
    for (const CoverField& f : kCoverFields) {
        std::string& value = cover.*f.value;
        value = f.hint;
        value.resize(static_cast<std::size_t>(f.width), ' ');
    }
    return cover;
}

void trim_cover(CoverDetails& cover) {
    for (const CoverField& f : kCoverFields) {
        std::string& value = cover.*f.value;
        value.erase(value.find_last_not_of(' ') + 1);
    }
}

}  // namespace tipsmith
