/*
 * Runs a command through popen, appends its standard output in chunks of up to 4096 bytes until
 * fread returns 0, then keeps pclose's wait status, which output_of requires to be 0.
 */
#include "support/command.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tipsmith::testing {

CommandResult run_command(const std::string& cmd) {
    CommandResult result;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) return result;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) result.output.append(buf, n);
    result.status = ::pclose(p);
    return result;
}

std::string output_of(const std::string& cmd) {
    CommandResult r = run_command(cmd);
    EXPECT_EQ(r.status, 0) << cmd;
    return r.output;
}

}  // namespace tipsmith::testing
