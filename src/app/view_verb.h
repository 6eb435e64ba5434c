#pragma once
// `tipsmith view`: the help viewer as a program, for hosts in any language
// that can run a command (as man is run) and for authors who want to see
// their help without a host.
#include <string>
#include <vector>

namespace tipsmith {

// Shows the topic whose heading holds CONTEXT= (else the topic menu) of the
// HELP.DAT in PATH= (else the current directory), with the options MONO=,
// EXPLODE=, EXPLINCR=, EXPLSPEED=, SHADOW= and CHARSET= of the command line,
// on the alternate screen. Returns 0 when the user has left help, 1 with a
// message on stderr when there is no usable HELP.DAT or no terminal, 2 for a
// command line it cannot use.
int run_view(const std::vector<std::string>& args);

}  // namespace tipsmith
