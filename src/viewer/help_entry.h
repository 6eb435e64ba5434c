#pragma once
// The entry to the help viewer and the help key.
#include <string>

#include "runtime/runtime.h"

namespace tipsmith {

// Shows help for the caller: C_P is the calling procedure (a name that
// begins with "DEMO" shows the program's own help), C_LINE and C_VAR the line
// and input variable, which are not used. Returns at once when the help
// database does not exist. Otherwise opens the topic that holds HLP_VAR
// among its topic entries, or the topic menu, and leaves the caller's
// colours, cursor position, cursor setting, selected work area, screen and
// help-key binding as they were. A failure inside goes to rt.errors; a host
// without error handlers gets a one-second message box and keeps running.
void HELP(Runtime& rt, const std::string& C_P = "", int C_LINE = 0, const std::string& C_VAR = "");

// Binds the help key F1 to HELP, as a host does once at start-up.
void bind_help_key(Runtime& rt);

// Help opened on the topic menu whatever HLP_VAR holds, as Alt-F1 does
// inside help. For a key of the host's own: a terminal that cannot send
// Alt-F1 (the Linux console, where it switches consoles) reaches the topic
// list with it after Esc.
void show_help_topics(Runtime& rt, const std::string& C_P = "");

}  // namespace tipsmith
