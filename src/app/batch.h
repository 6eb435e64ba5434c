#pragma once
// The batch verbs `tipsmith compile`, `tipsmith rewrite` and `tipsmith
// print`: main-menu options 3, 5 and 6 as if "Y" had been answered, for
// build pipelines. They
// take the options of the command line (PATH= above all), need no terminal,
// write errors and warnings on stderr (progress too, when stderr is a
// terminal) and return 0 only when everything succeeded.
#include <ostream>
#include <string>
#include <vector>

namespace tipsmith {

// Both verbs first remove the temporaries that killed runs left of the help
// files, and take what they need (HELP.DAT for exclusive use) before they
// change anything: a run that fails has changed nothing, and a run that
// changed its files exits 0 (a later trouble is a warning).
//
// Given kForce, compile and rewrite go on where they would lose work that
// the other file does not hold (dat_has_unwritten_changes,
// text_has_uncompiled_changes); without it they refuse, exit 1 and change
// nothing. Each says on stderr the generation it kept of the file it replaced.
inline constexpr const char* kForce = "--force";

// Compiles HPATH + "help.txt" into a guarded HELP.DAT, re-tagged to the
// palette as loading it would (the default palette.hlp is written when
// there is none), leaving the file option 3 leaves.
int run_compile(const std::vector<std::string>& args);
// Loads the palette as start-up does (re-tagging HELP.DAT when the help-body
// attribute changed) and writes HPATH + "help.txt" from HELP.DAT, the old
// text kept as help.bak, in the character set of the user's locale when the
// old text is plain ASCII (CHARSET=AUTO); lines that lose colours or
// characters are named on stderr.
int run_rewrite(const std::vector<std::string>& args);

// Prints the manual of HPATH + "help.dat" into a print file (--output=FILE)
// or onto standard output, the bytes main-menu option 6 sends; the cover
// details come from --title= and the other options of kPrintUsage. Writes
// nothing else.
int run_print(const std::vector<std::string>& args);

// The same with the error stream given; `terminal` asks for progress.
int batch_compile(const std::vector<std::string>& args, std::ostream& err, bool terminal);
// `utf8_locale`: the user works in UTF-8 (Settings::utf8_locale).
int batch_rewrite(const std::vector<std::string>& args, std::ostream& err, bool terminal,
                  bool utf8_locale = false);
int batch_print(const std::vector<std::string>& args, std::ostream& err);

}  // namespace tipsmith
