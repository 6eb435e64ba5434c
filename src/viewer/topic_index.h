#pragma once
// The topic index of a help database and the one way the viewer opens a
// help database.
#include <string>

#include "platform/tables/dbf_file.h"
#include "runtime/runtime.h"
#include "screen_kit/help_file_wait.h"
#include "viewer/host.h"

namespace tipsmith {

// The help database USEHELP opens: the program's own help "TIPSMITH.DAT"
// (the current directory's, else the one installed with the program), or
// HPATH + "help.dat".
std::string help_database(const Runtime& rt, bool own);

// Opens the help database in the current work area under the alias HELP,
// for reading with a shared lock (any number of viewers at once, read-only
// files too) unless `mode` asks for exclusive use, as whatever writes it does.
// A refused open waits and asks as with_help_file does. True: open. False:
// nothing is open in the current work area.
bool USEHELP(Runtime& rt, bool own, OpenMode mode = OpenMode::ReadOnly);

// LDHELPMU: viewer/host.h.

// The topic index of HPATH + "help.dat" as LDHELPMU loads it, without the
// palette: reads the index records only and writes nothing. False when the
// user gave up waiting for the database; failures go through rt.guarded.
bool read_topic_index(Runtime& rt);

// True when the help database is no longer the file the topic index was read
// from (replaced, changed or gone), so the index is to be loaded again.
bool index_is_stale(const Runtime& rt, bool own);
// Loads the index again (as LDHELPMU) when it is stale. Reports nothing: a
// database that cannot be read keeps the old index for the help that follows
// to report. False only when the user gave up waiting for the database.
bool reload_stale_index(Runtime& rt, bool own);

}  // namespace tipsmith
