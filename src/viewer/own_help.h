#pragma once
// The utility's own help (TIPSMITH.DAT) opened from wherever the user is:
// the help key of the utility's screens, reads and pick lists. Not part of
// what a host links.
#include <string>

#include "platform/console/console.h"
#include "runtime/runtime.h"

namespace tipsmith {

// Shows the own help in its built-in colours over the screen running, on the
// topic whose context keys hold `context` (else its topic menu), as main-menu
// option 1 does. Afterwards the caller has back its topic index, display
// state, HLP_VAR and HPATH, and a HELP table it had open in a work area
// (open again as it was, on the same record), with its work area selected.
// Nothing happens when there is no TIPSMITH.DAT.
void show_own_help(Runtime& rt, const std::string& context);

// F1 bound to show_own_help(context) for the length of a scope (the reads
// and pick lists of a screen); the binding of entry comes back at its end.
class OwnHelpKey {
  public:
    OwnHelpKey(Runtime& rt, std::string context);
    ~OwnHelpKey();
    OwnHelpKey(const OwnHelpKey&) = delete;
    OwnHelpKey& operator=(const OwnHelpKey&) = delete;

  private:
    Runtime& rt_;
    Console::KeyProc kept_;
};

}  // namespace tipsmith
