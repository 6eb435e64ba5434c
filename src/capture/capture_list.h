#pragma once
// The captures of CAPTURES.DBF as the capture import lists and places them,
// read as help reads them (read_capture): a damaged table (other fields,
// numbers out of range, a short IMAGE) gives what it holds and never more.
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace tipsmith {

class Table;

struct CaptureRecord {
    long recno = 0;
    std::string SUBJECT;  // as shown: control characters blank, at least 40 wide
    int DEPTH = 0;        // 0 to 25
    int WIDTH = 0;        // 0 to 80
    std::string IMAGE;    // DEPTH x WIDTH cells; those the record lacks are blank
};

// The records of `captures` not marked deleted, in record order (the
// navigation's view of them); ends at the top.
std::vector<CaptureRecord> read_captures(Table& captures);

// The capture list over the editor's screen: a box of rows 2 to 8 + the
// number of captures (22 from 15 on), the descriptions in a pick list whose
// Del deletes (confirmed) from the table in the current work area. Returns
// the entry chosen (from 1), or 0 after Esc or a deletion (of the record
// `recnos` gives for the entry). The screen is
// left as drawn.
int capture_list(Runtime& rt, const std::vector<std::string>& CAPFILES,
                 const std::vector<long>& recnos, int CHOICE, const std::string& strip);

}  // namespace tipsmith
