#pragma once
// The See-also links of the lines in view in the page display, and which
// of them is selected. Kept as data (line, cell, topic) so that whatever
// picks a link (Tab, a click) reads where the links stand and follows one
// the same way.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith {

struct PageLink {
    int line;    // the topic's line that holds it (1 = first after the heading)
    int item;    // its place among the line's See-also items, from 0
    int column;  // 0-based first cell in the line
    int length;  // cells
    int topic;   // the topic entry it opens (TOPIC[topic - 1] names it)
    bool operator==(const PageLink&) const = default;
};

class PageLinks {
  public:
    // The links of line `line` (its TEXT cells), resolved against the
    // topic names; replaces what was known of that line.
    void add_line(int line, std::string_view cells, const std::vector<std::string>& TOPIC);
    // Forgets the lines outside [first, last], and the selection with them.
    void keep_lines(int first, int last);
    void clear();

    // In line order, then left to right.
    const std::vector<PageLink>& in_view() const { return links_; }
    const PageLink* selected() const;
    // The link at this place, if one is in view.
    std::optional<std::size_t> find(int line, int item) const;

    void select(std::optional<std::size_t> index);
    // Tab and Shift-Tab: the next or previous link in view, round from the
    // last to the first; the first (or last) when none is selected. False
    // when no link is in view.
    bool select_next();
    bool select_previous();

  private:
    std::vector<PageLink> links_;
    std::optional<std::size_t> selected_;
};

}  // namespace tipsmith
