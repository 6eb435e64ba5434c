#pragma once
// Finding a text in the help: the plain characters of every topic's name
// and lines, case-insensitively, never the colours. A topic's lines are the
// ones the page display can show (from its heading line up to the next
// heading or the end); its name is columns 4 to 38 of the heading line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith {

class Table;
struct TopicIndex;

// One place the text stands.
struct SearchHit {
    int topic;   // the topic entry's number (record ST_REC + topic), in index order
    int line;    // 0: the name on the heading line; k: line k of the topic
    int column;  // 0-based cell of the line where the text begins
    bool operator==(const SearchHit&) const = default;
    auto operator<=>(const SearchHit&) const = default;
};

// Code page 437 bytes as they fold for the search: ASCII letters and the
// accented letters that have both cases in the code page.
unsigned char search_fold(unsigned char c);

// The search text, code page 437 bytes. A character that the code page has
// no form for is held as kNoForm: it is shown as "?" and matches nothing.
struct SearchText {
    static constexpr char kNoForm = '\0';
    std::string bytes;
    bool has_no_form() const { return bytes.find(kNoForm) != std::string::npos; }
    // For the screen: kNoForm shown as "?".
    std::string shown() const;
};

// Every hit of `text` in the help database open as `help` (the HELP table
// of the viewer, whose TEXT field holds the lines), in topic order, then
// line, then column. Reads the file once from its start.
std::vector<SearchHit> find_hits(const Table& help, const TopicIndex& index,
                                 std::string_view HEAD_TAG, const SearchText& text);

// How many different topics the hits (in topic order) fall in.
std::size_t topics_hit(const std::vector<SearchHit>& hits);

}  // namespace tipsmith
