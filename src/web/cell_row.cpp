/*
 * Writes one row of screen cells as HTML. Each cell is a pair of bytes, character then attribute.
 * Each run of equal attribute becomes a span carrying the attribute's class, and each link range
 * wraps its cells in an anchor.
 */
#include "web/cell_row.h"

#include <algorithm>

#include "web/html_text.h"
#include "web/style_sheet.h"

namespace tipsmith::web {
namespace {

// Cells [first, last) as runs of equal attribute.
void append_runs(std::string& out, std::string_view cells, std::size_t first, std::size_t last) {
    std::size_t i = first;
    while (i < last) {
        // Cell i is byte 2i, its character, and byte 2i+1, its attribute.
        const char attribute = cells[2 * i + 1];
        std::size_t end = i + 1;
        while (end < last && cells[2 * end + 1] == attribute) ++end;
        out += "<span class=\"";
        out += attribute_class(static_cast<std::uint8_t>(attribute));
        out += "\">";
        for (std::size_t k = i; k < end; ++k)
            out += cp437_html(static_cast<std::uint8_t>(cells[2 * k]));
        out += "</span>";
        i = end;
    }
}

}  // namespace

void append_cell_row(std::string& out, std::string_view cells, const std::vector<CellLink>& links) {
    // An odd trailing byte is not a whole cell and is ignored.
    const std::size_t n = cells.size() / 2;
    std::size_t at = 0;
    for (const CellLink& link : links) {
        // Links are taken in the order given. One starting before the end of the last is clamped
        // to begin there: at 10, first 8 and count 5 give cells 10 to 13. One left empty is
        // skipped.
        const std::size_t first = std::clamp(link.first, at, n);
        const std::size_t last = std::min(first + link.count, n);
        if (first >= last) continue;
        append_runs(out, cells, at, first);
        out += "<a href=\"";
        append_escaped(out, link.href);
        out += '"';
        if (!link.rel.empty()) {
            out += " rel=\"";
            append_escaped(out, link.rel);
            out += '"';
        }
        out += '>';
        append_runs(out, cells, first, last);
        out += "</a>";
        at = last;
    }
    // The cells after the last link are written as plain runs.
    append_runs(out, cells, at, n);
}

}  // namespace tipsmith::web
