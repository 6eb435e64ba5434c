#pragma once
// A scratch help directory whose HELP.DAT the utility itself compiled, for
// tests that run a host or the viewer on a real help database.
#include <string>

#include "support/temp_dir.h"

namespace tipsmith::e2e {

// A HELP.TXT of `topics` topics compiled by the utility at `tipsmith`
// (TIPSMITH_PATH): topic k is "Topic k" with context key "KEYk." and k + 2
// lines. A failed compile fails the test.
class CompiledHelpDir {
  public:
    CompiledHelpDir(const std::string& tipsmith, int topics);
    const std::string& path() const { return dir_.path(); }

  private:
    testing::TempDir dir_{"ts_e2e_help"};
};

}  // namespace tipsmith::e2e
