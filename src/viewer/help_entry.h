#pragma once
// The entry to the help viewer and the help key.
#include <string>

#include "runtime/runtime.h"
#include "viewer/host.h"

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

// bind_help_key and show_help_topics: viewer/host.h.

}  // namespace tipsmith
