/*
 * Implements MENU_TO with a file-local LightBarMenu that holds references to the console, the
 * prompts and the options. run() opens a key-context scope, optionally names the menu variable for
 * bound keys, and saves the message row. It then runs choose() and puts the row back, whichever
 * way choose() returned. choose() draws every prompt plain, then loops: light the current prompt,
 * show its message, park the cursor on it, wait for a key, and either return a choice or hand the
 * new position to move(). move() unlights the old prompt and lights the new one.
 */
#include "platform/console/light_bar_menu.h"

#include <algorithm>
#include <cctype>

#include "platform/console/console.h"
#include "platform/console/keys.h"

namespace tipsmith {
namespace {

// Only codes 1..127 are upper-cased; zero, negative function-key codes and codes from 128 up pass
// through unchanged.
int upper(int c) {
    return (c > 0 && c < 128) ? std::toupper(c) : c;
}

// The first prompt whose first character is the key's, both in upper case; 0 for none.
int prompt_for_letter(const std::vector<MenuPrompt>& prompts, int k) {
    // Control keys, function keys, Alt keys and mouse codes never choose a prompt, so Enter (13)
    // and Esc (27) always keep their own meaning.
    if (k < 32 || k > 255) return 0;
    for (std::size_t i = 0; i < prompts.size(); ++i) {
        const std::string& t = prompts[i].text;
        // The first character is compared as it stands, so a prompt such as " Save entire display
        // ", which begins with a space, is chosen only by the space bar (32).
        if (!t.empty() && upper(static_cast<unsigned char>(t[0])) == upper(k))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

class LightBarMenu {
  public:
    LightBarMenu(Console& con, const std::vector<MenuPrompt>& prompts, const MenuOptions& options)
        : con_(con), prompts_(prompts), options_(options), n_(static_cast<int>(prompts.size())) {}

    int run() {
        KeyContextScope context(con_);
        if (!options_.var.empty())
            con_.set_context(con_.context_proc(), con_.context_line(), options_.var);
        // Any row outside 0..kRows-1, including the default -1, turns messages off, so neither the
        // save and restore nor show_message ever touch an invalid row.
        const bool messages = options_.message_row >= 0 && options_.message_row < kRows;
        std::string kept_row;
        // The row is taken before any message is drawn, so RESTSCREEN can put back exactly what
        // was there.
        if (messages) kept_row = con_.SAVESCREEN(options_.message_row, 0, options_.message_row);
        const int chosen = choose(messages);
        if (messages)
            con_.RESTSCREEN(options_.message_row, 0, options_.message_row, kCols - 1, kept_row);
        return chosen;
    }

  private:
    int choose(bool messages) {
        for (int i = 1; i <= n_; ++i) draw(i, false);
        // n_ is at least 1 here because MENU_TO returns early on an empty list; that keeps this
        // clamp's bounds ordered and prompts_[cur - 1] in range.
        int cur = std::clamp(options_.first, 1, n_);
        for (;;) {
            draw(cur, true);
            if (messages) show_message(cur);
            con_.set_cursor_pos(prompts_[cur - 1].row, prompts_[cur - 1].col);
            const int k = con_.wait_key();
            int next = cur;
            switch (k) {
                case key::kEnter:
                    return cur;
                case key::kEsc:
                    return 0;
                case key::kUp:
                case key::kLeft:
                    // With 3 prompts and wrap on, Up on prompt 1 gives 3; with wrap off it stays
                    // 1, and move() then redraws nothing.
                    next = cur > 1 ? cur - 1 : con_.menu_wrap() ? n_ : 1;
                    break;
                case key::kDown:
                case key::kRight:
                    next = cur < n_ ? cur + 1 : con_.menu_wrap() ? 1 : n_;
                    break;
                case key::kHome:
                    next = 1;
                    break;
                case key::kEnd:
                    next = n_;
                    break;
                default:
                    // The matched prompt is lit before returning, so the menu is left showing the
                    // choice highlighted.
                    if (int letter = prompt_for_letter(prompts_, k); letter != 0) {
                        move(cur, letter);
                        return letter;
                    }
                    break;
            }
            move(cur, next);
        }
    }

    void move(int& cur, int next) {
        if (next == cur) return;
        draw(cur, false);
        cur = next;
        draw(cur, true);
    }

    void draw(int i, bool lit) {
        const MenuPrompt& p = prompts_[i - 1];
        const auto& colours = con_.colours();
        con_.say(p.row, p.col, p.text, lit ? colours.enhanced() : colours.standard());
    }

    void show_message(int i) {
        const std::string& m = prompts_[i - 1].message;
        const int row = options_.message_row;
        con_.clear_eol(row, 0);
        if (m.empty()) return;
        int col =
            options_.centre_message ? std::max(0, (kCols - static_cast<int>(m.size())) / 2) : 0;
        con_.say(row, col, m);
    }

    Console& con_;
    // Held by reference, so the prompts and options must outlive the menu; MENU_TO's own arguments
    // do.
    const std::vector<MenuPrompt>& prompts_;
    const MenuOptions& options_;
    int n_;
};

}  // namespace

int MENU_TO(Console& con, const std::vector<MenuPrompt>& prompts, const MenuOptions& options) {
    // Returning before construction also keeps choose()'s clamp and indexing valid.
    if (prompts.empty()) return 0;
    return LightBarMenu(con, prompts, options).run();
}

}  // namespace tipsmith
