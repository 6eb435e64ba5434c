#pragma once
// The page of one topic: the help window as the viewer draws it (double
// frame, title, "Help Topic n of N", the text lines in their own colours,
// the scroll bar's edge), showing every line of the topic at once, with the
// key legend's row giving the links to the previous and next topic and to
// the index.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "web/cell_row.h"
#include "web/help_book.h"

namespace tipsmith::web {

// The palette slots the window is drawn in.
struct WindowColours {
    std::uint8_t border = 113;  // slot 1: frame, blank fill, counts, legend
    std::uint8_t title = 63;    // slot 5: the title
};

struct TopicPage {
    const WebTopic* topic = nullptr;
    const TopicLines* lines = nullptr;
    int NO_PAGES = 0;
    WindowColours colours;
    std::string_view previous;  // page names; empty at either end
    std::string_view next;
    // Links inside the text lines (cells counted from the line's first
    // cell), one list per line; missing lists mean no links.
    const std::vector<std::vector<CellLink>>* line_links = nullptr;
};

// The text area's columns and the fewest rows it has, as in the viewer.
constexpr int kTextCells = 72;
constexpr int kTextRows = 12;

// Appends the whole HTML page.
void append_topic_page(std::string& out, const TopicPage& page);

}  // namespace tipsmith::web
