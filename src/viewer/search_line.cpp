/*
 * Draws a prompt and the text being typed on one row, then reads keys in a loop until Enter or
 * Esc. The row is redrawn before each key, with the cursor placed after the text. The cursor
 * setting in force is turned on for the read and put back afterwards.
 */
#include "viewer/search_line.h"

#include <algorithm>
#include <string>

#include "platform/console/keys.h"

namespace tipsmith {
namespace {

bool is_typed_character(int k) {
    // Codes 32 to 255 are characters. key::kNoCp437 stands for a character that has no code page
    // 437 form.
    return (k >= 32 && k <= 255) || k == key::kNoCp437;
}

void show(Console& con, SearchLineSpot spot, std::string_view prompt, const SearchText& text) {
    // One cell is left after the text for the cursor, and at least one cell is always given to the
    // text. For example, width 20 and the prompt "Search: " (8 cells) leave room for 11.
    const int room = std::max(1, spot.width - static_cast<int>(prompt.size()) - 1);
    std::string shown = text.shown();
    // The end of a text longer than the room stays in view, where it is typed.
    if (static_cast<int>(shown.size()) > room) shown.erase(0, shown.size() - room);
    std::string row(prompt);
    row += shown;
    // Padding to the full width blanks whatever a longer, earlier text left on the row.
    row.resize(static_cast<std::size_t>(spot.width), ' ');
    con.say(spot.row, spot.col, row);
    con.set_cursor_pos(spot.row, spot.col + static_cast<int>(prompt.size() + shown.size()));
}

}  // namespace

std::optional<SearchText> read_search_line(Console& con, SearchLineSpot spot,
                                           std::string_view prompt, const SearchText& offered) {
    const bool cursor_was = con.cursor_setting();
    con.set_cursor_setting(true);
    SearchText text = offered;
    bool fresh = true;  // the offered text, not yet edited
    std::optional<SearchText> result;
    for (;;) {
        show(con, spot, prompt, text);
        const int k = con.INKEY(0);
        if (k == key::kEsc) break;
        if (k == key::kEnter) {
            // Enter on an empty text returns nullopt, the same as Esc.
            if (!text.bytes.empty()) result = text;
            break;
        }
        if (k == key::kBackspace) {
            if (!text.bytes.empty()) text.bytes.pop_back();
            fresh = false;
        } else if (is_typed_character(k)) {
            // Only the first character typed over the offered text replaces it; Backspace edits
            // the offered text instead.
            if (fresh) text.bytes.clear();
            fresh = false;
            // Characters past kSearchTextMax are dropped without notice.
            if (text.bytes.size() < kSearchTextMax)
                text.bytes += k == key::kNoCp437 ? SearchText::kNoForm : static_cast<char>(k);
        }
    }
    con.set_cursor_setting(cursor_was);
    return result;
}

}  // namespace tipsmith
