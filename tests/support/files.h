#pragma once
// Whole files as byte strings, for fixtures and for checking what a program
// left behind.
#include <filesystem>
#include <string>
#include <string_view>

namespace tipsmith::testing {

// The bytes of the file; "" when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Replaces the file with `bytes`; a failed write is a test failure naming
// the file.
void write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tipsmith::testing
