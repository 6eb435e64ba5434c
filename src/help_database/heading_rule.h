#pragma once
// Which records of the help database are topic headings, and which lines of
// the help text start topics. A record is a heading when the first five
// bytes of its TEXT equal HEAD_TAG: "#", DEF_ATTR, "$", DEF_ATTR, "$" (the
// first two cells "#" and "$" in the help-body attribute, then the character
// "$"). Every reader that finds topics in HELP.DAT asks is_heading; the
// other predicates here are the deliberate exceptions, each named for the
// readers that need it.
#include <cstdint>
#include <string>
#include <string_view>

namespace tipsmith {

constexpr int kHeadTagLength = 5;

// "#" def_attr "$" def_attr "$": the heading tag of a palette whose
// help-body attribute is `def_attr`.
std::string head_tag(std::uint8_t def_attr);

// The one heading rule: the first five bytes of `text` equal `HEAD_TAG`. A
// tag that is not five bytes long (none loaded yet) makes no heading.
bool is_heading(std::string_view text, std::string_view HEAD_TAG);

// A heading under the tag of any palette: "#" at byte 1, "$" at bytes 3 and
// 5, whatever the attributes. The re-tagging pass finds the heading it
// judges the stored tag by so.
bool has_heading_shape(std::string_view text);

// The attribute of the first cell of a heading-shaped text: the help-body
// attribute the database was tagged with.
inline char tagged_attribute(std::string_view text) {
    return text.size() > 1 ? text[1] : '\0';
}

// "#" as the first byte, whatever follows. Main-menu option 4 starts the
// colour editor on the first such record, and the page display ends the
// first drawing of a topic at a body line that begins so (only the heading
// rule stops scrolling down).
bool begins_with_hash(std::string_view text);

// A line of HELP.TXT that begins "#$$": from the first such line on, the
// compiler stores every line as a cell string.
bool is_heading_line(std::string_view line);

// A line of HELP.TXT with "$$" in columns 2 and 3, whatever column 1 holds:
// the compiler counts and ends topics there.
bool is_topic_line(std::string_view line);

}  // namespace tipsmith
