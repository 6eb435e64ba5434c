/*
 * Writes a HELP.TXT of numbered topics into the scratch directory, then runs the utility's compile
 * there and fails the test on a nonzero exit status.
 */
#include "compiled_help_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tipsmith::e2e {

CompiledHelpDir::CompiledHelpDir(const std::string& tipsmith, int topics) {
    std::ofstream txt(path() + "/HELP.TXT", std::ios::binary);
    for (int k = 1; k <= topics; ++k) {
        std::string heading = "#$$Topic " + std::to_string(k);
        // Padding to 38 columns puts the key at column 39, e.g. "KEY2." for topic 2.
        heading.resize(38, ' ');
        txt << heading << "KEY" << k << ".\r\n";
        for (int l = 1; l <= k + 2; ++l) txt << "  Line " << l << " of topic " << k << "\r\n";
    }
    txt.close();
    const std::string cmd = tipsmith + " compile PATH=" + path() + "/ >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

}  // namespace tipsmith::e2e
