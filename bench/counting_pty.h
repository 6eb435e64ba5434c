#pragma once
// A pseudo-terminal of the screen's size whose master side a thread drains
// and counts, so a benchmark can measure the bytes a terminal backend writes.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/console/terminal_backend.h"

namespace tipsmith::bench {

class CountingPty {
  public:
    // With `keep_text` the bytes are also kept for received().
    explicit CountingPty(bool keep_text = false);
    ~CountingPty();
    CountingPty(const CountingPty&) = delete;
    CountingPty& operator=(const CountingPty&) = delete;

    // Options for a terminal backend on the slave side, as terminal `term`,
    // leaving the process's own terminal alone.
    TerminalOptions terminal_options(const std::string& term) const;

    // Bytes the terminal received once output has been quiet for a while.
    long long settled();
    // What the terminal received from byte `from` on, control bytes made
    // visible; "" unless the text is kept.
    std::string received(long long from);
    // Sends `s` as if typed on the terminal.
    void type(const char* s);

  private:
    int master_ = -1, slave_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    const bool keep_text_;
    std::atomic<long long> bytes_{0};
    std::mutex mutex_;
    std::string text_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

}  // namespace tipsmith::bench
