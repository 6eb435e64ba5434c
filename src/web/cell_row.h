#pragma once
// One row of screen cells as HTML: runs of cells of equal attribute in one
// <span> whose class gives the attribute's colours, each link's cells inside
// one <a>.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith::web {

struct CellLink {
    std::size_t first = 0;  // the first cell, from 0
    std::size_t count = 0;
    std::string href;  // a page name of the export (safe as it stands)
    std::string rel;   // the link's rel attribute; empty for none
};

// Appends `cells` (a cell string: character, then attribute byte, code page
// 437) to `out`. `links` are in order and do not overlap; a link reaching
// past the row is cut at its end.
void append_cell_row(std::string& out, std::string_view cells, const std::vector<CellLink>& links);

}  // namespace tipsmith::web
