/*
 * Wraps a list of texts to the window's width and shows them framed as a scrolling pick list. The
 * SavedRect restores the covered screen when the function returns.
 */
#include "shell/warning_list.h"

#include <algorithm>

#include "platform/console/pick_list.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/frames.h"
#include "screen_kit/saved_rect.h"

namespace tipsmith {

namespace {

constexpr ColourPair kFrame{"W+/B", "W/N"};
constexpr ColourPair kLines{"W+/B,N/W", "W/N,N/W"};
// Row 22 stays for a note of what the step kept.
constexpr int kTop = 1, kLeft = 1, kRight = 78, kLowest = 21;
// 78 - 1 - 3 = 74. Each item is a blank plus a line padded to 76, exactly the inner width between
// the frame columns 1 and 78.
constexpr std::size_t kWidth = kRight - kLeft - 3;  // a blank each side inside the frame
constexpr std::string_view kHint = " \x18\x19 PgUp PgDn scroll - any other key goes on ";

}  // namespace

std::vector<std::string> wrapped_lines(const std::vector<std::string>& texts, std::size_t width) {
    std::vector<std::string> out;
    for (const std::string& text : texts) {
        std::string_view rest = text;
        std::string indent;
        while (!rest.empty()) {
            const std::size_t room = width - indent.size();
            std::size_t cut = rest.size();
            if (cut > room) {
                // The search runs over room + 1 characters, so a blank just after a full line is a
                // valid cut. At width 10, "aaaa bbbbbb cc" gives "aaaa", then "  bbbbbb" (room 8),
                // then "  cc".
                cut = rest.substr(0, room + 1).rfind(' ');
                // With no blank, or only a leading one, the word is cut hard at the room left.
                if (cut == std::string_view::npos || cut == 0) cut = room;
            }
            out.push_back(indent + std::string(rest.substr(0, cut)));
            rest.remove_prefix(cut);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            indent = "  ";
        }
    }
    return out;
}

void show_warning_list(Runtime& rt, std::string_view title, const std::vector<std::string>& texts) {
    Console& con = rt.con;
    std::vector<std::string> items;
    for (const std::string& line : wrapped_lines(texts, kWidth)) {
        std::string item = " " + line;
        item.resize(kWidth + 2, ' ');
        items.push_back(std::move(item));
    }
    // With nothing to show, no window is drawn and the screen is untouched.
    if (items.empty()) return;
    // The frame hugs the items: 3 items give bottom row 5 with the items on rows 2 to 4. Longer
    // lists stop at row 21 and scroll.
    const int bottom = std::min(kLowest, kTop + 1 + static_cast<int>(items.size()));
    SavedRect under(con, kTop, kLeft, bottom, kRight);
    const std::string colours = con.SETCOLOR(kFrame.pick(rt));
    con.box(kTop, kLeft, bottom, kRight, frames::kDoubleBox);
    con.say(kTop, kLeft + 2, std::string(title).substr(0, kRight - kLeft - 3));
    con.say(bottom, kRight - 1 - static_cast<int>(kHint.size()), kHint);
    con.SETCOLOR(kLines.pick(rt));
    pick_list(con, {kTop + 1, kLeft + 1, bottom - 1, kRight - 1}, items,
              [](PickMode mode, int, int) {
                  return mode == PickMode::kKey ? PickAction::kAbort : PickAction::kGoOn;
              });
    con.SETCOLOR(colours);
}

}  // namespace tipsmith
