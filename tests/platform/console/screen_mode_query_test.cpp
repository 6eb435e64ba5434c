// The terminal's answer to "which screen is on?", and the question asked on
// a pty whose other end answers (or does not).
#include "platform/console/screen_mode_query.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>

namespace tipsmith {
namespace {

TEST(ScreenModeQuery, RepliesAreReadByTheirModeState) {
    struct Case {
        std::string reply;
        std::optional<bool> on;
    };
    const Case cases[] = {
        {"\x1b[?1049;1$y", true},
        {"\x1b[?1049;3$y", true},
        {"\x1b[?1049;2$y", false},
        {"\x1b[?1049;4$y", false},
        {"\x1b[?1049;0$y", std::nullopt},
        {"x\x1b[?1049;2$y", false},  // a key typed before the reply
        {"\x1b[?1049;2", std::nullopt},
        {"\x1b[?25;1$y", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.empty() ? "(empty)" : c.reply.substr(1));
        EXPECT_EQ(alternate_screen_reply(c.reply), c.on);
    }
}

// A pty: the program's side is `slave`; the terminal's side answers the
// question with `reply` (nothing when empty).
struct Pty {
    Pty() { EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
    int master = -1, slave = -1;
};

TEST(ScreenModeQuery, AskedOnATerminalThatAnswersOrStaysSilent) {
    struct Case {
        std::string reply;
        std::optional<bool> on;
    };
    const Case cases[] = {{"\x1b[?1049;1$y", true}, {"\x1b[?1049;2$y", false}, {"", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.empty() ? "silent" : c.reply.substr(1));
        Pty pty;
        termios before{};
        ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
        std::string asked;
        std::thread terminal([&] {
            char buf[64];
            pollfd p{pty.master, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            const ssize_t n = ::read(pty.master, buf, sizeof buf);
            if (n > 0) asked.assign(buf, static_cast<std::size_t>(n));
            if (!c.reply.empty()) (void)!::write(pty.master, c.reply.data(), c.reply.size());
        });
        EXPECT_EQ(query_alternate_screen(pty.slave, pty.slave, 500), c.on);
        terminal.join();
        EXPECT_EQ(asked, "\x1b[?1049$p");
        termios after{};
        ASSERT_EQ(::tcgetattr(pty.slave, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
    }
}

}  // namespace
}  // namespace tipsmith
