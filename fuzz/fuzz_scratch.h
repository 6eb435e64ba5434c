#pragma once
// What every fuzz target shares: a scratch directory of its own, emptied
// before each input so that a run sees only the files that input gives, and
// removed when the process ends. It is not the current directory (libFuzzer
// may have been given relative paths), except inside an InScratch scope.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tipsmith::fuzz {

// The scratch directory, emptied, with a trailing "/".
const std::string& fresh_scratch();

// The scratch directory made current for the length of a scope, for code
// that reads and writes its files in the current directory.
class InScratch {
  public:
    InScratch();
    ~InScratch();
    InScratch(const InScratch&) = delete;
    InScratch& operator=(const InScratch&) = delete;

  private:
    std::string old_;
};

void write_file(const std::string& path, std::string_view bytes);
// The bytes of a file; "" when it cannot be read.
std::string read_file(const std::string& path);

inline std::string_view bytes_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The first `n` bytes of `input` (fewer when it is shorter), taken off it.
std::string_view take(std::string_view& input, std::size_t n);

}  // namespace tipsmith::fuzz
