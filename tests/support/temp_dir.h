#pragma once
// Scratch directories for tests: made fresh under the system's temporary
// directory and removed with everything in them when the test is done.
#include <filesystem>
#include <string>

namespace tipsmith::testing {

// A new empty directory named `prefix` and a unique suffix, removed at the
// end. Throws std::runtime_error when it cannot be made.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "ts_test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// A TempDir that is the current directory while it lives; the directory
// that was current before is restored ahead of the removal.
class ScratchDir : public TempDir {
  public:
    explicit ScratchDir(const std::string& prefix = "ts_test");
    ~ScratchDir();

  private:
    std::filesystem::path old_;
};

}  // namespace tipsmith::testing
