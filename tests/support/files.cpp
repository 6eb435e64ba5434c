/*
 * Reads and writes whole files in binary mode, so that bytes such as CR LF pass through unchanged.
 */
#include "support/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tipsmith::testing {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream is closed before the check so that a failed flush also shows in its state.
    out.close();
    EXPECT_TRUE(out) << "cannot write " << path;
}

}  // namespace tipsmith::testing
