/*
 * Predicates that pick topic headings out of help records and topic starts out of help-text lines,
 * each by fixed bytes at the start of the text.
 */
#include "help_database/heading_rule.h"

namespace tipsmith {

std::string head_tag(std::uint8_t def_attr) {
    const char d = static_cast<char>(def_attr);
    return std::string{'#', d, '$', d, '$'};
}

bool is_heading(std::string_view text, std::string_view HEAD_TAG) {
    // A tag of any other length, such as an empty one not yet loaded, fails the size test, so no
    // text is a heading.
    return HEAD_TAG.size() == kHeadTagLength && text.substr(0, kHeadTagLength) == HEAD_TAG;
}

bool has_heading_shape(std::string_view text) {
    return text.size() >= kHeadTagLength && text[0] == '#' && text[2] == '$' && text[4] == '$';
}

bool begins_with_hash(std::string_view text) {
    return text.starts_with('#');
}

bool is_heading_line(std::string_view line) {
    return line.starts_with("#$$");
}

bool is_topic_line(std::string_view line) {
    return line.size() >= 3 && line.substr(1, 2) == "$$";
}

}  // namespace tipsmith
