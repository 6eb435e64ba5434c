#pragma once
// The re-tagging pass: brings HELP.DAT into line with the help-body
// attribute of the palette in force (rt.display.DEF_ATTR and HEAD_TAG), so
// that its unpainted cells and its heading tags carry that attribute. The
// palette runs it when it is loaded or saved; the compiler and the text
// writer's callers run it on a table they hold.
#include "platform/tables/dbf_file.h"
#include "runtime/runtime.h"

namespace tipsmith {

// When the first topic heading of HPATH + "help.dat" (under the tag of any
// palette) does not begin with rt.display.HEAD_TAG, every cell from that
// heading on whose attribute equals the heading's first attribute is given
// DEF_ATTR. The database is rebuilt beside itself and renamed into place
// (its header, guard byte included, is kept), with the "U P D A T I N G"
// box on screen meanwhile. Returns true when the file was rewritten.
// Failures go through rt.guarded; a failure given back leaves the old file
// as it was. With `wait`, another process's hold is waited for as
// with_help_file waits (a run without an error router does not wait: it
// re-tags another time). A database that cannot be rewritten (a read-only
// file or directory, or one a host without error handlers finds held) is
// shown as it is: DEF_ATTR and HEAD_TAG take its stored tag.
bool retag_help_dat(Runtime& rt, bool wait = false);

// The same pass on a help database the caller holds open. Without
// `in_place`, the table is rebuilt beside itself and put in place, and `db`
// becomes the new table, still held; `in_place` rewrites the records of
// `db` itself (a table not yet in place, such as one being built). Returns
// true when anything was rewritten; failures throw SystemError.
bool retag_table(Runtime& rt, DbfFile& db, bool in_place);

}  // namespace tipsmith
