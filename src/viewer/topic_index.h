#pragma once
// The topic index of a help database and the one way the viewer opens a
// help database.
#include <string>

#include "runtime/runtime.h"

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

// Loads the palette (DISKATTRIB RW::kRead) and then the topic index (NO_PAGES,
// NO_TOPICS, ST_REC, TOPIC) of the help database, as stored. A HELP table
// open in any work area is closed first; the database is left closed and the
// work area of entry selected. When the user gives up in USEHELP the index
// keeps its previous values.
void LDHELPMU(Runtime& rt, bool own);

}  // namespace tipsmith
