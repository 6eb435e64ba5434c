#pragma once
// The topic index of a help database and the one way the viewer opens a
// help database.
#include <string>

#include "runtime/runtime.h"
#include "viewer/host.h"

namespace tipsmith {

// The help database USEHELP opens: the program's own help "TIPSMITH.DAT"
// (the current directory's, else the one installed with the program), or
// HPATH + "help.dat".
std::string help_database(const Runtime& rt, bool own);

// Opens the help database in the current work area under the alias HELP.
// While the file is held by another process or is read-only it is tried six
// times, a second apart (a key ends a wait and is used up), then the box
// "HELP file unavailable" asks: Esc gives up, any other key starts the six
// tries again. True: open. False: the user gave up (or the error router gave
// an open error back); nothing is open in the current work area. Other open
// failures go to the error router (rt.guarded). The own help is opened for
// reading only, since it is never written and may be installed read-only.
bool USEHELP(Runtime& rt, bool own);

// LDHELPMU: viewer/host.h.

}  // namespace tipsmith
