#pragma once
// The command-line options a host application takes for its help, read the
// way the utility reads them: KEY=value words found anywhere among the first
// ten words, in any case (FRAG=, MONO=, EXPLODE=, EXPLINCR=, EXPLSPEED=,
// SHADOW=, PATH=).
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace tipsmith {

// Settings from the defaults and the words of the command line (argv
// without the program name). `colour_display` gives MONO's default.
// PATH= is a plain prefix: a directory ends in "/" (or "\"), and the value
// is held in upper case, which the case-blind file names resolve.
Settings read_help_options(const std::vector<std::string>& words, bool colour_display);

}  // namespace tipsmith
