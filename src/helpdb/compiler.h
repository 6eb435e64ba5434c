#pragma once
// MAKEHELP: compiles HPATH + "help.txt" into a new HELP.DAT.
#include <functional>
#include <string>

#include "helpdb/help_text_reader.h"
#include "runtime/runtime.h"

namespace tipsmith {

// Called now and then while HELP.DAT is written: records done, records in all.
using Progress = std::function<void(long done, long total)>;

// Reads HPATH + "help.txt" whole before anything is changed, then replaces
// HPATH + "help.dat" with a new database: page list, topic entries, the
// lines before the first heading as plain text, then every line from the
// first heading on as a cell string coloured from its hue code, print codes
// copied. The old database is held for exclusive use from the start (one
// that another process holds is an open error, and nothing is changed); the
// new one is built beside it complete, guarded and re-tagged as loading the
// palette would, then renamed into place, so a crash leaves the old or the
// new file. The scratch tables helptmp1, helptmp2, helptemp and helpshel
// are erased. On return the new HELP.DAT is open (still held) in a work area
// under the alias HELP; all other tables are closed.
//
// Returns "" when HELP.DAT was made. A text that does not fit the index
// (record numbers above 9999, more than 999 topics, a topic of more than
// 9999 lines) is refused: the result names the limit and the HELP.TXT line
// where it is passed (59 characters at most, for the status line), and
// nothing is changed. A file that cannot be read or written throws
// SystemError for the error handlers.
//
// HELP.TXT is read in the character set CHARSET= gives (Charset); whether it
// was read as UTF-8, and the lines that lost characters to "?", go to
// `reading` when given.
//
// The replaced HELP.DAT is kept as its next generation (its path goes to
// `kept` when given, "" when there was none); a generation that cannot be
// made fails the compile before anything is replaced. Where helpsync.hlp says
// HELP.TXT was written while another help-body attribute was in force, the
// cells its colour codes give that attribute get DEF_ATTR, as the re-tag
// does in the database.
std::string MAKEHELP(Runtime& rt, const Progress& progress = {}, TextReading* reading = nullptr,
                     std::string* kept = nullptr);

}  // namespace tipsmith
