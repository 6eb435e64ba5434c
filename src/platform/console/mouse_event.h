#pragma once
// Mouse events as the console delivers them: among the keys, as codes no key
// has, so they pass through the type-ahead, LASTKEY() and the scripted
// console like any key. A screen that has no use for them ignores them as it
// ignores any key it does not know.
#include <optional>

namespace tipsmith {

enum class MouseKind { kWheelUp, kWheelDown, kPress, kRelease };

struct MouseEvent {
    MouseKind kind = MouseKind::kPress;
    int row = 0;  // cells, from 0
    int col = 0;
    // Wheel notches in a row, taken together (1 to kMaxNotches); 1 otherwise.
    int notches = 1;
    bool operator==(const MouseEvent&) const = default;
};

constexpr int kMaxNotches = 64;

// The code of `event` (row and column within the 80 x 25 screen, notches
// held to 1..kMaxNotches).
int mouse_code(const MouseEvent& event);
// The event a code stands for; nothing for the code of a key.
std::optional<MouseEvent> mouse_event(int code);

}  // namespace tipsmith
