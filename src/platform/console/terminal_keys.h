#pragma once
// The escape sequences of the terminal in use: the built-in ones, then what
// its terminfo entry says its keys send (which wins where they differ).
#include "platform/console/key_decoder.h"

namespace tipsmith {

// Call with the terminal's curses session current.
KeyTable terminal_key_table();

}  // namespace tipsmith
