#pragma once
// The console's pick list: a vertical list of items in a window, one of them
// highlighted, moved with the cursor keys. The key handler decides what every
// other key does. Items are drawn in the standard colour of the colours in
// force and the highlighted item in the enhanced colour.
#include <functional>
#include <string>
#include <vector>

namespace tipsmith {

class Console;

// Why the pick list calls its key handler.
enum class PickMode {
    kIdle = 0,       // no key is waiting
    kHitTop = 1,     // Up or PgUp on the first item
    kHitBottom = 2,  // Down or PgDn on the last item
    kKey = 3,        // any key the list does not handle itself (LASTKEY() tells which)
};

// What the handler tells the pick list to do.
enum class PickAction {
    kAbort = 0,   // close without a choice
    kSelect = 1,  // choose the highlighted item
    kGoOn = 2,    // go on
    kLetter = 3,  // move to the next item that begins with the key's letter
};

// handler(mode, item, row): item is the highlighted item (from 1), row its
// row in the window (from 0).
using PickHandler = std::function<PickAction(PickMode mode, int item, int row)>;

struct PickWindow {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// Shows the items that precede the first empty one in the window, the
// highlight on `first_item` (from 1; out of range is taken as the nearest
// item), placed on window row `first_row` as nearly as the window can stay
// filled from the list. Up, Down, PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn, Ctrl-Home
// and Ctrl-End move the highlight; every other key goes to the handler.
// Mouse events are the list's own: the wheel moves the highlight one item a
// notch (no tone at the ends), a press on a shown item chooses it at once.
// Returns the number of the chosen item, or 0 (also at once for an empty list).
// The window is left as last drawn.
int pick_list(Console& con, PickWindow window, const std::vector<std::string>& items,
              const PickHandler& handler, int first_item = 1, int first_row = 0);

}  // namespace tipsmith
