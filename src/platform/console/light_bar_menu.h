#pragma once
// The light-bar menu: prompts at screen positions, one of them highlighted.
//
//   int choice = MENU_TO(con, {{13, 18, " Define part to Save "},
//                              {13, 41, " Save entire display "}});
//
// The highlighted prompt is drawn in the enhanced colour of the colours in
// force, the others in the standard colour. Up and Left go to the previous
// prompt, Down and Right to the next, going round at the ends while
// `Console::menu_wrap()` is on and stopping there while it is off; Home and
// End go to the first and last. Enter chooses the highlighted prompt; Esc
// gives 0; a key whose character, in upper case, equals the first character
// of a prompt in upper case chooses the first such prompt at once. Other keys
// are ignored; keys bound with `Console::SET_KEY` are called while the menu
// waits. The prompts are left as last drawn and the cursor on the last
// highlighted prompt.
#include <string>
#include <utility>
#include <vector>

namespace tipsmith {

class Console;

struct MenuPrompt {
    MenuPrompt(int row, int col, std::string text, std::string message = {})
        : row(row), col(col), text(std::move(text)), message(std::move(message)) {}

    int row;
    int col;
    std::string text;
    // Shown on the message row while the prompt is highlighted.
    std::string message;
};

struct MenuOptions {
    int first = 1;  // the prompt highlighted at the start (from 1; out of range: the nearest)
    // Where messages go: -1 shows none. The row is blanked in the standard
    // colour and the message written at column 0, or centred; the row is put
    // back as it was when the menu ends.
    int message_row = -1;
    bool centre_message = false;
    // The menu variable's name passed to bound keys (the procedure stays the
    // one set with `Console::set_context`).
    std::string var;
};

// The number of the chosen prompt (from 1), or 0 on Esc or when there are no prompts.
int MENU_TO(Console& con, const std::vector<MenuPrompt>& prompts, const MenuOptions& options = {});

}  // namespace tipsmith
