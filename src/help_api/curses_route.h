#pragma once
// Help over an ncurses host's own screen (tipsmith_help_show_curses).
#include "help_api/help_session.h"

namespace tipsmith {

// Shows help for `context` in a window of its own on the host's curses
// screen, over the host's visible cells, and gives the host its screen,
// modes, colour pairs and cursor back. kError with nothing changed when the
// host has no curses screen, it is smaller than 80 x 25, or the host's
// curses is not the one this library uses.
HelpOutcome show_over_curses(HelpSession& session, const char* context);

}  // namespace tipsmith
