#pragma once
// Help on the process's terminal (stdin and stdout), for hosts with their
// own terminal handling and for `tipsmith view`.
#include "help_api/help_session.h"

namespace tipsmith {

enum class ScreenChoice {
    kAlternate,  // help on the alternate screen, the normal one back after (a program, as man)
    kAsFound,    // the alternate screen only when the terminal says it is not on it
};

// How long the terminal has to say which screen it shows.
constexpr int kScreenQueryMs = 200;

// Shows help for `context` on the terminal; the terminal modes and the
// character type locale are given back as found. kError with the reason when
// stdin or stdout is not a terminal or the terminal is smaller than 80 x 25.
HelpOutcome show_on_terminal(HelpSession& session, const char* context, ScreenChoice choice);

}  // namespace tipsmith
