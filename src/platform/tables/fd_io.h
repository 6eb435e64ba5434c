#pragma once
// Whole writes and copies on file descriptors, interrupted calls resumed.
#include <cstddef>
#include <string_view>

namespace tipsmith::tables {

// Writes all of `bytes` to `fd`; false with errno set on failure (ENOSPC
// for a write that takes nothing).
bool write_all(int fd, std::string_view bytes);
// Copies what `in` holds from its offset to its end into `out`; false with
// errno set on failure.
bool copy_fd(int in, int out);

}  // namespace tipsmith::tables
