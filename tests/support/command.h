#pragma once
// Shell commands run from a test, with what they print.
#include <string>

namespace tipsmith::testing {

struct CommandResult {
    std::string output;  // standard output
    int status = -1;     // the wait status; -1 when the command could not be started
};

// Runs `cmd` through /bin/sh and collects its standard output.
CommandResult run_command(const std::string& cmd);

// The standard output of a command that must succeed; a failure to start or
// a status other than 0 is a test failure naming the command.
std::string output_of(const std::string& cmd);

}  // namespace tipsmith::testing
