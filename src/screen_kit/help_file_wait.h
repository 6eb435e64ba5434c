#pragma once
// Waiting for a help database that another process holds: what help does at
// F1, and what every writer of the database does in the utility.
#include <functional>

#include "runtime/runtime.h"

namespace tipsmith {

// Runs `op`, which opens or replaces the help database, as long as another
// process's hold refuses it (a SystemError with neterr): tried six times, a
// second apart (a key ends a wait and is used up), then the box "HELP file
// unavailable" asks: Esc gives up, any other key starts the six tries again.
// A refusal that is not a hold (a file the user may not open) brings the box
// at once, naming the reason. True: `op` succeeded. False: the user gave up,
// or the error router gave a failure back. Other failures go to the error
// router (rt.guarded).
bool with_help_file(Runtime& rt, const std::function<void()>& op);

}  // namespace tipsmith
