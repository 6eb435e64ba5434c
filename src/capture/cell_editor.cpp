/*
 * Lets the developer retype and recolour single cells of a panel. GETNEWCHAR runs a CellEditor
 * when the panel has cells; the cursor starts on the middle cell. For each key, the editor frames
 * the cursor cell, reads the key and runs it through its key table. The arrows set a pending step,
 * F6 toggles painting, Esc ends, and 4, 6, 8, 2 and Alt-F recolour through step_attribute. Any
 * other key types its low byte and steps right. Each key's result is stored into the panel before
 * the cursor moves, and the cursor is clamped inside the panel.
 */
#include "capture/cell_editor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "screen_kit/frames.h"
#include "screen_kit/window_effects.h"

namespace tipsmith {

namespace {

// The frame's attribute when no recolour has just happened and painting is off.
constexpr std::uint8_t kPlainFrame = 0x0F;  // W+/N

// The double-line frame around the cell at (row, col), without fill,
// clipped at the screen's edges: its rows above and below only, as its
// sides would hide the cells beside the cursor, the one just typed among
// them.
void draw_frame(Console& con, int row, int col, std::uint8_t attr) {
    // Only parts 0, 1, 2, 4, 5 and 6 of kDouble are used, so the frame's side pieces are never
    // drawn.
    const std::string_view f = frames::kDouble;
    const struct {
        int dr, dc;
        char ch;
    } parts[] = {{-1, -1, f[0]}, {-1, 0, f[1]}, {-1, 1, f[2]},
                 {1, 1, f[4]},   {1, 0, f[5]},  {1, -1, f[6]}};
    for (const auto& p : parts) {
        const int r = row + p.dr, c = col + p.dc;
        if (r >= 0 && r < kRows && c >= 0 && c < kCols) con.say(r, c, std::string(1, p.ch), attr);
    }
}

}  // namespace

// Treats the attribute as background * 16 + foreground, and Alt-F adds or removes 128. Traces: '4'
// on 0x1F gives 0x0F, and '8' on 0x1F wraps to 0x10. '2' on 0x10 wraps to 0x1F, and '4' on 0x07
// gives 127 - 7 = 120. Any other key returns the attribute unchanged.
int step_attribute(int key, int a) {
    static constexpr struct {
        int key;
        int (*step)(int);
    } kSteps[] = {
        {'4', [](int v) { return v / 16 > 0 ? v - 16 : 127 - v; }},
        {'6', [](int v) { return v / 16 < 7 ? v + 16 : v - 112; }},
        {'8', [](int v) { return v % 16 == 15 ? v - 15 : v + 1; }},
        {'2', [](int v) { return v % 16 == 0 ? v + 15 : v - 1; }},
        {key::kAltF, [](int v) { return v > 127 ? v - 128 : v + 128; }},
    };
    for (const auto& s : kSteps)
        if (s.key == key) return s.step(a);
    return a;
}

// A panel with no cells is left as it is.
void GETNEWCHAR(Console& con, Panel& p, bool mono) {
    if (p.empty()) return;
    CellEditor(con, p, mono).run();
}

// Starts on the middle cell, rounding down. For example, BT 5 and BB 10 give row 7. The typed
// character and the attribute start as that cell's.
CellEditor::CellEditor(Console& con, Panel& p, bool mono)
    : con_(con),
      p_(p),
      mono_(mono),
      row_(p.view().BT + (p.view().BB - p.view().BT) / 2),
      col_(p.view().BL + (p.view().BR - p.view().BL) / 2),
      keys_(key_table()) {
    ch_ = cell()[0];
    a_ = static_cast<unsigned char>(cell()[1]);
}

std::string_view CellEditor::cell() const {
    return p_.cell(row_, col_);
}

void CellEditor::step(int drow, int dcol) {
    drow_ = drow;
    dcol_ = dcol;
}

// A result of 0 is refused with a tone and a message, and the attribute stays as it was. For
// example, '8' on 0x0F gives 0.
void CellEditor::recolour(int key) {
    const int next = step_attribute(key, a_);
    if (next == 0) {
        con_.TONE(300, 4);
        FLASH(con_, mono_, "Invalid colour");
        return;
    }
    a_ = next;
    recoloured_ = true;
}

ScreenKeys<CellEditor::Mode> CellEditor::key_table() {
    const Mode m = Mode::kCell;
    std::vector<ScreenKeys<Mode>::Row> rows = {
        {m, key::kLeft, [this] { step(0, -1); }},
        {m, key::kRight, [this] { step(0, 1); }},
        {m, key::kUp, [this] { step(-1, 0); }},
        {m, key::kDown, [this] { step(1, 0); }},
        {m, key::F(6), [this] { painting_ = !painting_; }},
        {m, key::kEsc, [this] { done_ = true; }},
    };
    for (int k : {int{'4'}, int{'6'}, int{'8'}, int{'2'}, key::kAltF})
        rows.push_back({m, k, [this, k] { recolour(k); }});
    return ScreenKeys<Mode>(std::move(rows));
}

// Every key first stores the cursor cell into the panel; a move then takes
// the new cell's character, and its attribute unless painting.
void CellEditor::run() {
    for (;;) {
        // Saves the 3 x 3 block around the cursor, clipped to the screen, and restores it after
        // the key, so the frame never stays behind.
        const int t = std::max(row_ - 1, 0), l = std::max(col_ - 1, 0);
        const int b = std::min(row_ + 1, kRows - 1), r = std::min(col_ + 1, kCols - 1);
        const std::string under = con_.SAVESCREEN(t, l, b, r);
        draw_frame(con_, row_, col_,
                   recoloured_ || painting_ ? static_cast<std::uint8_t>(a_) : kPlainFrame);
        con_.say(row_, col_, std::string(1, ch_), static_cast<std::uint8_t>(a_));
        const int key = con_.INKEY(0);
        con_.RESTSCREEN(t, l, b, r, under);

        // Cleared before acting, so the frame shows the new colour only on the redraw right after
        // a recolour.
        recoloured_ = false;
        step(0, 0);
        // A key with no entry in the table types its low byte and moves one cell to the right.
        if (!keys_.act(Mode::kCell, key)) {
            ch_ = static_cast<char>(key & 0xFF);
            step(0, 1);
        }
        // Stored even after Esc, so the last change is kept.
        p_.set_cell(row_, col_, ch_, static_cast<char>(a_));
        con_.say(row_, col_, std::string(1, ch_), static_cast<std::uint8_t>(a_));
        if (done_) return;

        const Panel::View v = p_.view();
        // Clamped to the panel. On the last column, typed characters keep overwriting the same
        // cell.
        const int to_row = std::clamp(row_ + drow_, v.BT, v.BB);
        const int to_col = std::clamp(col_ + dcol_, v.BL, v.BR);
        if (to_row != row_ || to_col != col_) {
            row_ = to_row, col_ = to_col;
            ch_ = cell()[0];
            // While painting, the current attribute is carried into the new cell and is written
            // there by the next key.
            if (!painting_) a_ = static_cast<unsigned char>(cell()[1]);
        }
    }
}

}  // namespace tipsmith
