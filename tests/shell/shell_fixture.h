#pragma once
// A run of the shell on the scripted console, in a scratch directory that is
// the current directory for the test (the program's own files are looked for
// there).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_screen.h"

namespace tipsmith::testing {

class ShellFixture : public ::testing::Test, public TestScreen {
  public:
    // The generated title image.
    static std::string image();

  protected:
    explicit ShellFixture(bool colour = true) : TestScreen(colour) {}

    void TearDown() override;

    // A copy of the title image (or of its first `bytes`) here.
    void install_image(std::size_t bytes = std::string::npos);
    void write_file(const std::filesystem::path& name, const std::string& content);
    bool exists(const std::filesystem::path& name) const;
    // A HELP.DAT with the fields of a help database and no records.
    void make_empty_help_database();

  private:
    ScratchDir scratch_{"tipsmith_shell"};

  protected:
    std::filesystem::path dir = scratch_.path();
};

// The attribute bytes of `len` cells of row r from column c.
std::vector<int> attrs(const Screen& s, int r, int c, int len);

}  // namespace tipsmith::testing
