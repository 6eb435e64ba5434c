#pragma once
// Reading a file whole with plain read(2) calls: the yardstick the help
// benchmarks hold their costs against.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tipsmith::bench {

// Reads up to buf.size() bytes of `path` into `buf` (sized to the file by
// the caller, once, so that the allocation is not timed).
inline void read_whole(const std::string& path, std::vector<char>& buf) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t got = 0;
    while (got < buf.size()) {
        const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buf.data());
}

}  // namespace tipsmith::bench
