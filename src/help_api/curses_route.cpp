/*
 * Shows help on an ncurses host's screen: after the session's checks it opens a curses backend and
 * hands the host's current cells to show_on() as the screen help draws over.
 */
#include "help_api/curses_route.h"

#include <string>

#include "platform/console/curses_host_backend.h"

namespace tipsmith {

HelpOutcome show_over_curses(HelpSession& session, const char* context) {
    // Refusals come before any curses backend is opened.
    if (std::optional<HelpOutcome> refused = session.check(context)) return *refused;
    std::string why;
    std::unique_ptr<CursesHostBackend> host = CursesHostBackend::open(&why);
    if (!host) return session.fail(why);
    const Screen under = host->host_screen();
    return session.show_on(*host, context, &under);
}

}  // namespace tipsmith
