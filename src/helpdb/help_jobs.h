#pragma once
// The two jobs that replace a help file whole, put together once for
// main-menu options 3 and 5 and for the batch verbs `compile` and
// `rewrite`: what runs, in which order, and what each caller is told. The
// callers differ only in how they wait, where progress is shown, and what
// they say afterwards.
#include <functional>
#include <string>

#include "helpdb/compiler.h"
#include "helpdb/text_writer.h"
#include "runtime/runtime.h"

namespace tipsmith {

struct HelpJob {
    // Another process's hold on HELP.DAT is waited for as help waits
    // (with_help_file: the utility); without it, the hold is a failure
    // given to the error router at once (a batch verb, which has no one to
    // ask).
    bool wait_for_holder = false;
    // Hears of the records done while the file is written.
    Progress progress;
    // Called once HELP.DAT is held, before anything is changed.
    std::function<void()> held;
    // Called as soon as the new file is in place, before the job tidies up:
    // a failure after it does not undo the change.
    std::function<void()> replaced;
};

struct CompileOutcome {
    // False: HELP.DAT could not be taken or written (the error router has
    // heard why) or the user gave up waiting; nothing was replaced.
    bool ran = false;
    // Not "": the text does not fit the index (MAKEHELP's message); nothing
    // was replaced.
    std::string refused;
    TextReading reading;
    // The generation the replaced HELP.DAT was kept as; "" when there was none.
    std::string kept;

    bool compiled() const { return ran && refused.empty(); }
};

// Option 3: MAKEHELP on HPATH + "help.txt" with the display state in force
// (DEF_ATTR colours the new database), then every table closed and the new
// HELP.DAT's guard byte set (MIXHEAD). The caller loads the new topic index
// and palette as it needs them.
CompileOutcome compile_help(Runtime& rt, const HelpJob& job);

struct RewriteOutcome {
    // False: HELP.DAT could not be taken, read or re-tagged, or HELP.TXT not
    // written (the error router has heard why), or the user gave up
    // waiting; HELP.TXT and help.bak are as they were.
    bool ran = false;
    RewriteResult result;
};

// Option 5: HPATH + "help.dat" held for exclusive use from start to end;
// its fields checked, re-tagged to the display state in force when its
// tags are another palette's (so no heading is missed), and HELP.TXT
// written from it (write_help_text); then it is closed.
RewriteOutcome rewrite_help(Runtime& rt, const HelpJob& job);

// Both jobs record, when they succeed, that HELP.TXT and HELP.DAT hold the
// same help (helpsync.hlp). Against that record:
//
// Whether HELP.DAT was changed since (colouring, line edits, captures),
// so that compiling would lose what HELP.TXT does not hold. False when
// nothing is known (no record, or a damaged one).
bool dat_has_unwritten_changes(const Runtime& rt);
// Whether HELP.TXT was changed since, so that rewriting would lose it.
// False when nothing is known.
bool text_has_uncompiled_changes(const Runtime& rt);

// What is said of each, to the user and on stderr.
inline constexpr const char* kUnwrittenChanges =
    "HELP.DAT has colours or edits not yet written to HELP.TXT";
inline constexpr const char* kUncompiledChanges =
    "HELP.TXT was changed after HELP.DAT was compiled from it";

}  // namespace tipsmith
