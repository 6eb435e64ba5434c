/*
 * Implements pick_list with a file-local PickList that holds the window, the items by reference
 * and the handler. run() counts the shown items (those before the first empty string) and places
 * the highlight and the window's top item. It then loops: draw, call the handler with kIdle when
 * no key is waiting, read a key, and let mouse events and the list's own movement keys act. Other
 * keys, and hits at either end, go to call(). call() runs the handler or the default, then
 * recounts the items and re-clamps the position, because the handler may have changed the vector.
 * settle() keeps the highlight visible and the window filled, and every movement ends with it.
 */
#include "platform/console/pick_list.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/console/mouse_event.h"

namespace tipsmith {
namespace {

// Items shown: those before the first empty one.
int shown_count(const std::vector<std::string>& items) {
    // Stopping at the first empty string means every shown item has at least one character, which
    // jump() relies on when it reads s[0].
    auto end =
        std::find_if(items.begin(), items.end(), [](const std::string& s) { return s.empty(); });
    return static_cast<int>(end - items.begin());
}

// Without a handler of its own the list closes on Esc, chooses on Enter and
// jumps on a letter.
PickAction default_handler(const Console& con, PickMode mode) {
    if (mode != PickMode::kKey) return PickAction::kGoOn;
    int k = con.LASTKEY();
    if (k == key::kEnter) return PickAction::kSelect;
    if (k == key::kEsc) return PickAction::kAbort;
    // The range check comes before isalpha because isalpha is undefined for values outside
    // unsigned char, and function-key codes are negative.
    if (k > 0 && k < 256 && std::isalpha(k)) return PickAction::kLetter;
    return PickAction::kGoOn;
}

int upper(int c) {
    return (c > 0 && c < 256) ? std::toupper(c) : c;
}

class PickList {
  public:
    PickList(Console& con, PickWindow w, const std::vector<std::string>& items,
             const PickHandler& handler)
        : con_(con), w_(w), items_(items), handler_(handler) {
        // The height is at least 1 even when bottom is above top, so the clamps in run() and
        // settle() always have ordered bounds; a width of 0 draws empty lines.
        height_ = std::max(1, w.bottom - w.top + 1);
        width_ = std::max(0, w.right - w.left + 1);
    }

    int run(int first_item, int first_row) {
        n_ = shown_count(items_);
        if (n_ == 0) return 0;
        cur_ = std::clamp(first_item, 1, n_);
        // With first_item 10 and first_row 3, top becomes 7 so that item 10 sits on window row 3;
        // settle() then pulls top back if the list cannot fill the window from there.
        top_ = cur_ - std::clamp(first_row, 0, height_ - 1);
        settle();
        for (;;) {
            draw();
            PickAction action = PickAction::kGoOn;
            std::optional<PickMode> mode;
            if (con_.NEXTKEY() == 0) {
                action = call(PickMode::kIdle);
                if (action == PickAction::kAbort) return 0;
                if (action == PickAction::kSelect) return cur_;
            }
            int k = con_.wait_key();
            // Mouse codes never reach the handler; clicked() consumes them before any key logic.
            if (const std::optional<MouseEvent> m = mouse_event(k)) {
                if (clicked(*m)) return cur_;
                continue;
            }
            // A false return means the list did not handle the key, so it goes to the handler as
            // kKey. A true return with mode set means an end was hit, and a true return without
            // mode means the key was handled silently.
            if (!move(k, mode)) mode = PickMode::kKey;
            if (!mode) continue;
            action = call(*mode);
            if (action == PickAction::kAbort) return 0;
            if (action == PickAction::kSelect) return cur_;
            if (action == PickAction::kLetter) jump(k);
        }
    }

  private:
    PickAction call(PickMode mode) {
        PickAction action =
            handler_ ? handler_(mode, cur_, cur_ - top_) : default_handler(con_, mode);
        // The handler may have changed the list.
        n_ = shown_count(items_);
        // If the handler emptied the list, or blanked its first item, the list closes with 0 even
        // when the handler asked to select.
        if (n_ == 0) return PickAction::kAbort;
        cur_ = std::clamp(cur_, 1, n_);
        settle();
        return action;
    }

    // Keeps the highlighted item in the window and the window filled.
    void settle() {
        // With height 5 and 6 items, cur 6 and top 6: the first clamp to [2, 6] keeps 6, and the
        // second clamp to [1, 2] gives 2, so items 2..6 fill the window.
        top_ = std::clamp(top_, std::max(1, cur_ - height_ + 1), cur_);
        top_ = std::clamp(top_, 1, std::max(1, n_ - height_ + 1));
    }

    // The list's own keys. Returns false for a key it leaves to the handler;
    // `mode` is set when an end was hit.
    bool move(int k, std::optional<PickMode>& mode) {
        switch (k) {
            case key::kUp:
                if (cur_ == 1)
                    mode = PickMode::kHitTop;
                else
                    --cur_;
                break;
            case key::kDown:
                if (cur_ == n_)
                    mode = PickMode::kHitBottom;
                else
                    ++cur_;
                break;
            case key::kPgUp:
                if (cur_ == 1)
                    mode = PickMode::kHitTop;
                else
                    cur_ = std::max(1, cur_ - height_), top_ = std::max(1, top_ - height_);
                break;
            case key::kPgDn:
                if (cur_ == n_)
                    mode = PickMode::kHitBottom;
                else
                    cur_ = std::min(n_, cur_ + height_), top_ += height_;
                break;
            case key::kCtrlPgUp:
                cur_ = 1;
                break;
            case key::kCtrlPgDn:
                cur_ = n_;
                break;
            case key::kCtrlHome:
                // Ctrl-Home and Ctrl-End go to the first and last rows shown in the window, not to
                // the ends of the list.
                cur_ = top_;
                break;
            case key::kCtrlEnd:
                cur_ = std::min(n_, top_ + height_ - 1);
                break;
            default:
                return false;
        }
        settle();
        return true;
    }

    // The wheel moves the highlight one item a notch, quietly stopping at
    // either end; a press on an item chooses it. Returns true for a choice.
    bool clicked(const MouseEvent& m) {
        switch (m.kind) {
            case MouseKind::kWheelUp:
                cur_ = std::max(1, cur_ - m.notches);
                break;
            case MouseKind::kWheelDown:
                cur_ = std::min(n_, cur_ + m.notches);
                break;
            case MouseKind::kPress: {
                // The item comes from the clicked window row. A press outside the window, or on a
                // blank row below the last item, is ignored.
                const int item = top_ + (m.row - w_.top);
                if (m.row < w_.top || m.row >= w_.top + height_ || m.col < w_.left ||
                    m.col > w_.right || item > n_)
                    return false;
                cur_ = item;
                return true;
            }
            case MouseKind::kRelease:
                break;
        }
        settle();
        return false;
    }

    // Forward from the highlighted item, wrapping, to the next item that
    // begins with the key's character; stays when there is none.
    void jump(int k) {
        int want = upper(k);
        for (int step = 1; step <= n_; ++step) {
            // The search starts after the highlight and ends on it: with 4 items and cur_ 3, it
            // visits 4, 1, 2, 3.
            int i = (cur_ - 1 + step) % n_ + 1;
            const std::string& s = items_[i - 1];
            if (upper(static_cast<unsigned char>(s[0])) == want) {
                cur_ = i;
                break;
            }
        }
        settle();
    }

    void draw() {
        for (int r = 0; r < height_; ++r) {
            int i = top_ + r;
            std::string line(width_, ' ');
            if (i <= n_) {
                const std::string& s = items_[i - 1];
                // Each line is exactly width_ characters, so a long item is cut and a short one is
                // padded, and the padding overwrites whatever was on the row before.
                line.replace(0, std::min<std::size_t>(s.size(), width_),
                             s.substr(0, std::min<std::size_t>(s.size(), width_)));
            }
            std::uint8_t attr = i == cur_ ? con_.colours().enhanced() : con_.colours().standard();
            con_.say(w_.top + r, w_.left, line, attr);
        }
        con_.set_cursor_pos(w_.top + (cur_ - top_), w_.left);
    }

    Console& con_;
    PickWindow w_;
    const std::vector<std::string>& items_;
    // The items and handler are held by reference and must outlive the call; the handler may
    // change the items through its own captures, which is why call() recounts them.
    const PickHandler& handler_;
    int height_ = 1;
    int width_ = 0;
    int n_ = 0;
    int cur_ = 1;
    int top_ = 1;
};

}  // namespace

int pick_list(Console& con, PickWindow window, const std::vector<std::string>& items,
              const PickHandler& handler, int first_item, int first_row) {
    return PickList(con, window, items, handler).run(first_item, first_row);
}

}  // namespace tipsmith
