#pragma once
// The insertion of a placed capture panel into HELP.DAT: the panel's rows
// become new help lines next to the colour editor's working line, with blank
// lines above and below and blank cells in front, and the index (page list
// and topic entries) is renumbered for the lines that moved. The new
// database is built beside HELP.DAT and renamed into place, so an
// interruption leaves the old database or the new one.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace tipsmith {

class Table;

struct PanelInsertion {
    long HOLD_REC = 0;  // record number of the working line
    int LMARG = 1;      // the panel's left screen column (text column LMARG)
    int TMARG = 1;      // blank lines above the panel
    int BMARG = 0;      // blank lines below it
    // The panel's rows as cell strings (BH_SAVE); cells beyond text column
    // 72 are dropped. No rows inserts the blank lines alone.
    std::vector<std::string> BH_SAVE;
};

struct InsertionResult {
    // "" when the lines were inserted, else why nothing was changed (a line
    // for the status line).
    std::string refusal;
    // The record the editor goes back to: the first line inserted, or the
    // last topic's heading line when the lines went into the last topic.
    long SAVE_REC = 0;
    // The generation the replaced HELP.DAT was kept as.
    std::string kept;
};

// The TEXT of every new line, in order: TMARG blank lines, one line per
// panel row (LMARG - 1 blank cells, the row, blank cells up to 72 cells),
// BMARG blank lines. A blank cell is a blank in DEF_ATTR.
std::vector<std::string> panel_lines(const PanelInsertion& p, std::uint8_t DEF_ATTR);

// Renumbers the index records `index` (the TEXT of records 1 to ST_REC +
// NO_TOPICS) for `TOT_DEPTH` lines put in front of record `SAVE_REC`: page-list
// numbers from SAVE_REC on grow by TOT_DEPTH, as do the starts of the topics
// from SAVE_REC on; the topic holding the new lines grows by TOT_DEPTH (the
// topic before a heading the lines go in front of, as the page list counts
// them). The result's SAVE_REC is the record to go back to. Refused, with
// `index` unchanged, when a number would pass 9999, when the lines would go
// in front of the first topic's heading (where no topic shows them), or when
// the index cannot be read.
InsertionResult renumber_index(std::vector<std::string>& index, long SAVE_REC, long TOT_DEPTH);

// Inserts the panel into `help` (HELP.DAT, open for writing) in one step
// and positions it on the result's SAVE_REC. The insertion point is
// HOLD_REC + TMARG, but never past the end. A refusal changes nothing.
// A failed write throws SystemError, with HELP.DAT unchanged.
InsertionResult insert_panel(Table& help, const PanelInsertion& p, std::uint8_t DEF_ATTR);

}  // namespace tipsmith
