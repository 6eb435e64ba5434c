#include "platform/console/mouse_event.h"

#include <algorithm>

#include "platform/console/screen.h"

namespace tipsmith {
namespace {

// Far above every key code (Alt keys end below 400): bit 24 marks a mouse
// event, then the kind (bits 20-21), notches - 1 (bits 12-17), the row
// (bits 7-11) and the column (bits 0-6).
constexpr int kMouseBit = 1 << 24;
constexpr int kKindShift = 20;
constexpr int kNotchShift = 12;
constexpr int kRowShift = 7;

}  // namespace

int mouse_code(const MouseEvent& e) {
    const int row = std::clamp(e.row, 0, kRows - 1);
    const int col = std::clamp(e.col, 0, kCols - 1);
    const int notches = std::clamp(e.notches, 1, kMaxNotches);
    return kMouseBit | (static_cast<int>(e.kind) << kKindShift) | ((notches - 1) << kNotchShift) |
           (row << kRowShift) | col;
}

std::optional<MouseEvent> mouse_event(int code) {
    if (code < kMouseBit || code >= 2 * kMouseBit) return std::nullopt;
    MouseEvent e;
    e.kind = static_cast<MouseKind>((code >> kKindShift) & 3);
    e.notches = ((code >> kNotchShift) & 63) + 1;
    e.row = (code >> kRowShift) & 31;
    e.col = code & 127;
    return e;
}

}  // namespace tipsmith
