/*
 * Gives a terminal backend a pseudo-terminal of the screen's size and counts what it writes. The
 * constructor wraps the slave side in two streams that terminal_options() hands to the backend. A
 * reader thread drains the master side into an atomic byte count, and into text_ under the mutex
 * when asked. settled() waits for that count to stop growing, and type() writes to the master as
 * keyboard input.
 */
#include "counting_pty.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/console/screen.h"

namespace tipsmith::bench {

CountingPty::CountingPty(bool keep_text) : keep_text_(keep_text) {
    winsize ws{};
    ws.ws_row = kRows;
    ws.ws_col = kCols;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) std::perror("openpty");
    // Each stream gets its own dup'd descriptor, so fclose in the destructor leaves slave_ to its
    // own close.
    in_ = ::fdopen(::dup(slave_), "r");
    out_ = ::fdopen(::dup(slave_), "w");
    reader_ = std::thread([this] {
        char buf[4096];
        while (!stop_) {
            pollfd fd{master_, POLLIN, 0};
            // The 20 ms timeout lets the thread see stop_ at least that often.
            if (::poll(&fd, 1, 20) <= 0) continue;
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) continue;
            if (keep_text_) {
                std::lock_guard<std::mutex> lock(mutex_);
                text_.append(buf, static_cast<std::size_t>(n));
            }
            bytes_ += n;
        }
    });
}

CountingPty::~CountingPty() {
    stop_ = true;
    // Joined before any descriptor closes, so the thread never reads a closed master.
    reader_.join();
    std::fclose(in_);
    std::fclose(out_);
    ::close(slave_);
    ::close(master_);
}

TerminalOptions CountingPty::terminal_options(const std::string& term) const {
    TerminalOptions options;
    options.in = in_;
    options.out = out_;
    options.term = term;
    options.process_terminal = false;
    return options;
}

long long CountingPty::settled() {
    long long last = bytes_;
    // Needs three 30 ms samples in a row with no growth, so at least 90 ms: counts 500, 520, 520,
    // 520, 520 return 520.
    for (int quiet = 0; quiet < 3;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const long long now = bytes_;
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
    return last;
}

std::string CountingPty::received(long long from) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (std::size_t i = static_cast<std::size_t>(from); i < text_.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text_[i]);
        // Control bytes become caret pairs: 0x01 becomes "^A".
        if (b == 0x1B)
            out += "\\E";
        else if (b < 0x20)
            out += "^" + std::string(1, static_cast<char>(b + 64));
        else
            out += static_cast<char>(b);
    }
    return out;
}

void CountingPty::type(const char* s) {
    [[maybe_unused]] auto n = ::write(master_, s, std::strlen(s));
}

}  // namespace tipsmith::bench
