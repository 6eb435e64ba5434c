#pragma once
// Where examples_package (examples_package.cmake) left the installed package
// and the example hosts built against it, and what the tests of those hosts
// share: the screen as cells and the CPU time a process has used.
#include <string>
#include <vector>

#include "tmux_harness.h"

namespace tipsmith::e2e::installed {

std::string prefix();               // the scratch prefix the build was installed into
std::string tipsmith_program();     // <prefix>/bin/tipsmith
std::string library_dir();          // where libtipsmith-help.so.1 is
std::string form_program();         // the curses form built with its Makefile
std::string form_cmake_program();   // the same form built through find_package
std::string form_help_dir();        // the form's compiled HELP.DAT (6 topics)
std::string form_cmake_help_dir();  // the one its CMake project compiles
std::string show_help_program();
std::string python_host();  // examples/python-ctypes/show_help.py

// User plus system CPU time of a process so far, in clock ticks; -1 when
// it cannot be read.
long cpu_ticks(int pid);

}  // namespace tipsmith::e2e::installed
