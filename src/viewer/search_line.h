#pragma once
// The line on which the reader types what to search for: 1 to 60
// characters, the last text offered again (a character typed starts a new
// text, Backspace edits the offered one), Enter to search, Esc to leave.
#include <optional>
#include <string_view>

#include "platform/console/console.h"
#include "viewer/help_search.h"

namespace tipsmith {

struct SearchLineSpot {
    int row;
    int col;    // where the prompt begins
    int width;  // cells for the prompt and the text
};

constexpr int kSearchTextMax = 60;

// Shows `prompt` and the text at `spot`, in the colour in force, with the
// cursor after the text, and reads keys until Enter or Esc. Control keys
// other than Backspace are ignored; a character without a code page 437
// form is kept as SearchText::kNoForm. Returns the text, or nullopt for Esc
// or an empty text. What stood on the spot is the caller's to put back.
std::optional<SearchText> read_search_line(Console& con, SearchLineSpot spot,
                                           std::string_view prompt, const SearchText& offered);

}  // namespace tipsmith
