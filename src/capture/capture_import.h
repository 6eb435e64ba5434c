#pragma once
// BRINGINCAP, the Importing mode of the colour editor (Ctrl-F10): the
// developer picks a capture from CAPTURES.DBF, places it as a panel over the
// editor's screen (moving it, inserting or deleting rows and columns,
// retyping or recolouring cells), chooses the blank lines above and below,
// and the panel's rows become help lines next to the working line.
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace tipsmith {

// What the import reads and changes of the colour editor's window. The
// editor hands it over as it calls the import, and takes back FIRST_REC and
// AT_TOP.
struct ImportWindow {
    int TOP = 10;
    int BOTTOM = 24;
    long FIRST_REC = 0;
    bool AT_TOP = true;
    // The editor's legends of F1, F3, F8, F9, F10 and Ctrl-F10 (PLACEFK
    // strings), greyed while the import runs and shown again after.
    std::vector<std::string> legends;
};

// Called with HELP.DAT selected under the alias HELP and its record pointer
// on the working line (or, when `w.AT_TOP` is false, on the window's last
// line). Returns with HELP selected, `w.AT_TOP` true and the record pointer
// on the working line, or after an insertion on the first line inserted
// (the last topic's heading when the lines went into the last topic). The
// editor's legends are dimmed while the import runs and shown again after.
// `OPENSCREEN` is the title image file as start-up loaded it ("" when it was
// not): its strips are the import's key legends.
void BRINGINCAP(Runtime& rt, ImportWindow& w, const std::string& OPENSCREEN);

}  // namespace tipsmith
