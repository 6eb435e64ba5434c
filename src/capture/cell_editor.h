#pragma once
// GETNEWCHAR: retyping and recolouring the cells of a placed panel in place.
// A cursor cell framed by a double line moves over the panel with the
// arrows; 4 and 6 step the background down and up, 8 and 2 the foreground
// up and down, Alt-F switches the blink bit, F6 switches painting (the
// attribute then stays from cell to cell and colours every cell the cursor
// leaves), any other key types its character (the key code's low byte) and
// moves right; Esc ends. Every key first stores the cursor cell's character
// and attribute into the panel. A step to attribute 0 (black on black) is
// refused with a tone and "Invalid colour": a zero byte cannot travel in a
// help line's cell string.
#include <cstdint>
#include <string_view>

#include "capture/panel.h"
#include "platform/console/console.h"
#include "screen_kit/screen_keys.h"

namespace tipsmith {

void GETNEWCHAR(Console& con, Panel& panel, bool mono = false);

// The attribute an attribute key (4, 6, 8, 2 or Alt-F) makes of `a`; other
// keys leave it.
int step_attribute(int key, int a);

// GETNEWCHAR's loop over one panel (not empty), from its middle cell.
class CellEditor {
  public:
    // One mode; the keys have no function-key legends (the title image's
    // strip names them).
    enum class Mode { kCell };

    CellEditor(Console& con, Panel& panel, bool mono = false);
    CellEditor(const CellEditor&) = delete;
    CellEditor& operator=(const CellEditor&) = delete;

    // Until Esc.
    void run();

    // The keys with a meaning of their own; any other key types its
    // character.
    const ScreenKeys<Mode>& keys() const { return keys_; }

  private:
    ScreenKeys<Mode> key_table();
    std::string_view cell() const;
    void step(int drow, int dcol);
    void recolour(int key);

    Console& con_;
    Panel& p_;
    bool mono_ = false;  // the refusal's message box in monochrome colours
    int row_ = 0;
    int col_ = 0;
    bool painting_ = false;
    bool recoloured_ = false;  // the last key was an attribute key
    bool done_ = false;
    char ch_ = ' ';
    int a_ = 7;
    int drow_ = 0, dcol_ = 0;  // the move the key just read asks for
    ScreenKeys<Mode> keys_;
};

}  // namespace tipsmith
