/*
 * Asks the terminal whether its alternate screen is on, and parses the answer.
 * query_alternate_screen switches input to unechoed, non-canonical reads and writes the DECRQM
 * question. It then polls until the buffered input holds "$y" or the deadline passes, and hands
 * that buffer to alternate_screen_reply. The terminal modes it found are put back however it
 * returns.
 */
#include "platform/console/screen_mode_query.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/console/real_time.h"

namespace tipsmith {
namespace {

constexpr std::string_view kQuestion = "\x1b[?1049$p";
constexpr std::string_view kReplyStart = "\x1b[?1049;";

}  // namespace

std::optional<bool> alternate_screen_reply(std::string_view reply) {
    // Searching, rather than matching at the start, skips any bytes the terminal sent before the
    // reply.
    const std::size_t at = reply.find(kReplyStart);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = reply.substr(at + kReplyStart.size());
    // Only a one-character Ps is accepted: rest[0] is Ps, and the two bytes after it must be "$y".
    if (rest.size() < 3 || rest.substr(1, 2) != "$y") return std::nullopt;
    switch (rest[0]) {
        case '1':
        case '3':
            return true;
        case '2':
        case '4':
            return false;
        default:
            return std::nullopt;
    }
}

std::optional<bool> query_alternate_screen(int in_fd, int out_fd, int timeout_ms) {
    if (!::isatty(in_fd) || !::isatty(out_fd)) return std::nullopt;
    termios found{};
    if (::tcgetattr(in_fd, &found) != 0) return std::nullopt;
    termios quiet = found;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // With VMIN and VTIME both 0, read returns at once with whatever is there, and poll does all
    // the waiting.
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    if (::tcsetattr(in_fd, TCSANOW, &quiet) != 0) return std::nullopt;
    struct PutBack {
        int fd;
        const termios& mode;
        // Restores the found modes on every return path after the switch, including the early
        // failures.
        ~PutBack() { ::tcsetattr(fd, TCSADRAIN, &mode); }
    } put_back{in_fd, found};

    std::size_t sent = 0;
    while (sent < kQuestion.size()) {
        const ssize_t n = ::write(out_fd, kQuestion.data() + sent, kQuestion.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        sent += static_cast<std::size_t>(n);
    }
    std::string reply;
    const long long deadline = steady_ms() + timeout_ms;
    for (;;) {
        const long long left = deadline - steady_ms();
        if (left <= 0) return std::nullopt;
        pollfd p{in_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char buf[64];
        const ssize_t got = ::read(in_fd, buf, sizeof buf);
        if (got <= 0) return std::nullopt;
        reply.append(buf, static_cast<std::size_t>(got));
        if (reply.find("$y") != std::string::npos) return alternate_screen_reply(reply);
    }
}

}  // namespace tipsmith
