#pragma once
// What a host application calls to give its users the help viewer; the
// public header <tipsmith/viewer.h> hands these, and the types they take, to
// the host. The rest of the viewer is the library's own.
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace tipsmith {

// Settings from the defaults and the words of the command line (argv
// without the program name), read as the utility reads them but in whole
// words: KEY=value words found anywhere among the first ten words, in any
// case (FRAG=, MONO=, EXPLODE=, EXPLINCR=, EXPLSPEED=, SHADOW=, MOUSE=, PATH=); a
// word that only contains a key (REPORTPATH=/var/) is the host's own. `colour_display` gives
// MONO's default. PATH= is a plain prefix, kept as written (file names are
// matched in any case); an existing directory named without its "/" gets
// one. EXPLINCR= and EXPLSPEED= are held to values that open a window within
// about a second.
Settings read_help_options(const std::vector<std::string>& words, bool colour_display);

// Loads the palette (DISKATTRIB RW::kRead) and then the topic index
// (NO_PAGES, NO_TOPICS, ST_REC, TOPIC) of the help database, as stored. A
// HELP table open in any work area is closed first; the database is left
// closed and the work area of entry selected. When the user gives up in
// USEHELP the index keeps its previous values. The index remembers the file
// it came from, and F1 loads it again once that file has changed.
void LDHELPMU(Runtime& rt, bool own);

// Binds the help key F1 to HELP, as a host does once at start-up.
void bind_help_key(Runtime& rt);

// Help opened on the topic menu whatever HLP_VAR holds, as Alt-F1 does
// inside help. For a key of the host's own: a terminal that cannot send
// Alt-F1 (the Linux console, where it switches consoles) reaches the topic
// list with it after Esc.
void show_help_topics(Runtime& rt, const std::string& C_P = "");

}  // namespace tipsmith
