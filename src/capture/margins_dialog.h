#pragma once
// The blank lines to insert above and below a placed panel, asked for in a
// box over the panel ("Blank lines above:   below:", one digit each).
#include "runtime/runtime.h"

namespace tipsmith {

// Sets TMARG to 1 and BMARG to 0 and lets the developer edit them until
// PgDn; true then. Esc asks "Abort panel insertion (Y/-)?": false on Y or y,
// otherwise the editing goes on. The cursor is shown while editing and
// hidden afterwards; the box stays on the screen.
bool ask_margins(Runtime& rt, int& TMARG, int& BMARG);

}  // namespace tipsmith
