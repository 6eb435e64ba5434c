/*
 * Builds the HTML page for one topic by drawing the help window row by row. Each row is a string
 * of character and attribute byte pairs, handed with its links to append_cell_row. WindowRow holds
 * one row covering screen columns 2 to 77; frame rows, the title, text lines and the legend are
 * all built on it. append_topic_page writes the head first, then every row from top to bottom,
 * then closes the page. Link offsets are counted in cells from the row's first cell, column 2.
 */
#include "web/topic_page.h"

#include "platform/tables/number_text.h"
#include "web/html_text.h"

namespace tipsmith::web {
namespace {

// The window's columns 2 to 77 of the screen.
constexpr int kLeft = 2;
constexpr int kRight = 77;
// Columns 2 to 77 inclusive make 76 cells, each two bytes in a row's string.
constexpr int kCells = kRight - kLeft + 1;
constexpr int kTextLeft = 4;

// Code page 437 frame characters.
constexpr char kDoubleTopLeft = '\xC9', kDoubleTopRight = '\xBB';
constexpr char kDoubleBottomLeft = '\xC8', kDoubleBottomRight = '\xBC';
constexpr char kDoubleHorizontal = '\xCD', kDoubleVertical = '\xBA';
constexpr char kSingleHorizontal = '\xC4';
constexpr char kScrollThumb = '\xB2';

constexpr std::string_view kNext = "<PgDn> next Topic";
constexpr std::string_view kPrevious = "<PgUp> previous";
constexpr std::string_view kIndex = "<Alt-F1> Index";

// One row of the window as a cell string, edged with the frame's sides.
class WindowRow {
  public:
    // Every cell starts as a blank in the fill colour, and then both sides become double
    // verticals, so a row given nothing else is a framed blank line.
    explicit WindowRow(std::uint8_t fill) : cells_(2 * kCells, '\0') {
        for (int i = 0; i < kCells; ++i) set(kLeft + i, ' ', fill);
        set(kLeft, kDoubleVertical, fill);
        set(kRight, kDoubleVertical, fill);
    }
    void set(int col, char ch, std::uint8_t attribute) {
        // Column col maps to byte 2*(col-2), character first and attribute second; column 4, for
        // example, is bytes 4 and 5. col must lie in 2 to 77.
        cells_[2 * (col - kLeft)] = ch;
        cells_[2 * (col - kLeft) + 1] = static_cast<char>(attribute);
    }
    void say(int col, std::string_view text, std::uint8_t attribute) {
        // Characters that would fall past column 77 are dropped.
        for (std::size_t i = 0; i < text.size() && col + static_cast<int>(i) <= kRight; ++i)
            set(col + static_cast<int>(i), text[i], attribute);
    }
    // Cells 1 to 72 of a help line from the text column; a short line leaves
    // the rest as the box fill left them.
    void put_line(std::string_view line) {
        // At most 72 pairs of the line go into columns 4 to 75; the halving ignores an odd
        // trailing byte.
        const std::size_t n = std::min<std::size_t>(line.size() / 2, kTextCells);
        for (std::size_t i = 0; i < n; ++i)
            set(kTextLeft + static_cast<int>(i), line[2 * i],
                static_cast<std::uint8_t>(line[2 * i + 1]));
    }
    std::string_view cells() const { return cells_; }

  private:
    std::string cells_;
};

// Fills all 76 cells with the middle character, then sets the two ends; used for the top, both
// separators and the bottom.
WindowRow edge_row(char left, char middle, char right, std::uint8_t attr) {
    WindowRow row(attr);
    row.say(kLeft, std::string(kCells, middle), attr);
    row.set(kLeft, left, attr);
    row.set(kRight, right, attr);
    return row;
}

void append_row(std::string& out, const WindowRow& row, const std::vector<CellLink>& links = {}) {
    append_cell_row(out, row.cells(), links);
    out += '\n';
}

void append_head(std::string& out, const TopicPage& p) {
    out += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/>\n<title>";
    append_cp437_escaped(out, p.topic->name);
    out +=
        "</title>\n<meta name=\"viewport\" content=\"width=device-width\"/>\n"
        "<link rel=\"stylesheet\" href=\"style.css\"/>\n<link rel=\"index\" "
        "href=\"index.html\"/>\n";
    if (!p.previous.empty()) {
        out += "<link rel=\"prev\" href=\"";
        append_escaped(out, p.previous);
        out += "\"/>\n";
    }
    if (!p.next.empty()) {
        out += "<link rel=\"next\" href=\"";
        append_escaped(out, p.next);
        out += "\"/>\n";
    }
    out += "</head>\n<body class=\"topic\"><pre class=\"screen\">";
}

// The legend's row 20: the viewer's words for the keys that page, each a
// link where there is a page to go to.
void append_legend(std::string& out, const TopicPage& p, std::uint8_t border) {
    WindowRow row(border);
    std::vector<CellLink> links;
    int col = 5;
    auto item = [&](std::string_view words, std::string_view href, const char* rel) {
        row.say(col, words, border);
        // An empty href draws the words without a link; this covers the separators and a missing
        // previous or next page at either end.
        if (!href.empty())
            links.push_back(
                {static_cast<std::size_t>(col - kLeft), words.size(), std::string(href), rel});
        col += static_cast<int>(words.size());
    };
    item(kNext, p.next, "next");
    item(", ", "", "");
    item(kPrevious, p.previous, "prev");
    item(", ", "", "");
    item(kIndex, "index.html", "index");
    item(".", "", "");
    append_row(out, row, links);
}

}  // namespace

void append_topic_page(std::string& out, const TopicPage& p) {
    const std::uint8_t border = p.colours.border;
    append_head(out, p);

    append_row(out, edge_row(kDoubleTopLeft, kDoubleHorizontal, kDoubleTopRight, border));
    WindowRow title(border);
    if (!p.lines->heading.empty()) {
        std::string characters;
        // Skips heading cells 0 to 2 and keeps only the characters of cells 3 to 36, without their
        // attributes.
        for (std::size_t i = 3; i < 37 && 2 * i < p.lines->heading.size(); ++i)
            characters += p.lines->heading[2 * i];
        title.say(kTextLeft, characters, p.colours.title);
    }
    title.say(55, "Help Topic     of " + STR(p.NO_PAGES, 3), border);
    // The topic number goes at column 66, inside the blanks at 65 to 69 that the label leaves
    // between "Help Topic" and "of".
    title.say(66, STR(p.topic->number, 3), border);
    append_row(out, title);
    append_row(out, edge_row(kDoubleVertical, kSingleHorizontal, kDoubleVertical, border));

    const std::vector<std::string>& lines = p.lines->lines;
    // At least 12 rows are drawn, with blank rows below a short topic; a longer topic makes the
    // window taller.
    const std::size_t rows = std::max<std::size_t>(lines.size(), kTextRows);
    for (std::size_t i = 0; i < rows; ++i) {
        WindowRow row(border);
        // Every line is in view, so the scroll bar's thumb fills it.
        row.set(kRight, kScrollThumb, border);
        if (i >= lines.size()) {
            append_row(out, row);
            continue;
        }
        row.put_line(lines[i]);
        std::vector<CellLink> links;
        // line_links may be null or shorter than lines; a line with no list gets no links.
        if (p.line_links && i < p.line_links->size())
            for (CellLink link : (*p.line_links)[i]) {
                // Moves a link from line cells to row cells: line cell 0 becomes offset 2, which
                // is column 4.
                link.first += kTextLeft - kLeft;
                links.push_back(std::move(link));
            }
        append_row(out, row, links);
    }

    append_row(out, edge_row(kDoubleVertical, kSingleHorizontal, kDoubleVertical, border));
    append_row(out, WindowRow(border));
    append_legend(out, p, border);
    WindowRow bottom = edge_row(kDoubleBottomLeft, kDoubleHorizontal, kDoubleBottomRight, border);
    // The bottom row bypasses append_row so that no line break follows the last row before the
    // closing pre.
    append_cell_row(out, bottom.cells(), {});
    out += "</pre></body></html>\n";
}

}  // namespace tipsmith::web
