#pragma once
// Input fields and the read that edits them.
//
//   std::string TITLE = pad("Title", 60);
//   int TMARG = 1;
//   con.SETCOLOR("W+/W,W+/R,,,N/W");   // enhanced: the field being edited,
//                                      // unselected: the other fields
//   con.set_cursor_setting(true);      // the read leaves the cursor setting alone
//   READ(con, {{10, 10, &TITLE, "TITLE"}, {12, 44, &TMARG, "TMARG", "#"}}, "PRINTHELP");
//   if (con.LASTKEY() == key::kEsc) ...
//
// Keys in a field: printable characters overwrite, or insert while insert mode
// is on (Ins switches it; the mode is the console's and outlasts the read);
// Left, Right, Home, End (after the last non-blank); Backspace and Del close
// the gap with a blank at the end; Ctrl-Y blanks from the cursor to the end.
// Typing into the last position moves on to the next field. Between fields:
// Enter, Down and Tab go to the next, Up and Shift-Tab to the previous; Up
// stays on the first field and Down and Tab on the last. The read ends with
// Enter, or typing into the last position, on the last field; with PgDn, PgUp
// and Ctrl-W (also Ctrl-End); and with Esc. `Console::LASTKEY()` then tells
// which key ended it.
//
// A field's variable is written when the field is left having been changed;
// Esc leaves the field being edited with the value it had when the read last
// entered it, while fields already left keep their edits. Other keys are
// ignored; keys bound with `Console::SET_KEY` (F1 -> HELP) are called while
// the read waits, with the procedure given to READ and the field's `name`.
//
// While `Console::status_display()` is on, "Ins" shows at row 0, column 60
// while insert mode is on and three blanks while it is off; the read puts
// those three cells back when it ends.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tipsmith {

class Console;

struct Field {
    Field(int row, int col, std::string* var, std::string name, std::string picture = {})
        : row(row), col(col), var(var), name(std::move(name)), picture(std::move(picture)) {}
    Field(int row, int col, int* var, std::string name, std::string picture = {})
        : row(row), col(col), var(var), name(std::move(name)), picture(std::move(picture)) {}

    int row;
    int col;
    // A character variable is edited at its own length, a number at the
    // width of its picture ("##########" without one) and shown right-aligned;
    // a digit typed on entering a number, before any other key, starts it afresh.
    std::variant<std::string*, int*> var;
    // The variable's name, passed to bound keys while the field is edited.
    std::string name;
    // Empty, or "@!" (every letter typed is upper-cased), or a template of
    // one character per position: "#" a digit or blank, "9" a digit, "A" a
    // letter, "!" any character upper-cased, "X" any character; positions
    // past the template take any character. "@! template" combines both.
    // Any other template character is a programming error
    // (std::invalid_argument from READ).
    std::string picture;
    // Columns the field takes on screen: 0 for its whole width; a narrower
    // field scrolls so that the cursor stays in view.
    int shown = 0;
    // Called each time the read enters the field (to show what it is for).
    std::function<void()> on_enter;
};

// Edits `fields` in order, starting on the first, and returns LASTKEY().
// A read of no fields returns at once. Each field is drawn in the colours in
// force (enhanced for the one being edited, unselected for the others), cut
// at column 79 when it is wider than the room on its row (its value keeps its
// width). `proc` is the calling procedure passed to bound keys; empty keeps
// the one set with `Console::set_context`.
int READ(Console& con, const std::vector<Field>& fields, std::string_view proc = {});

// Whether the last READ ended because typing ran past its last field's
// end. The keys typed ahead then were meant for the field: a dialog that is
// done drops them (Console::clear_typeahead()) so that they never reach the
// screen that comes next; one that reads again keeps them.
bool read_ran_past_end(const Console& con);

}  // namespace tipsmith
