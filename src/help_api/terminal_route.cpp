/*
 * Runs help on the process's own terminal. The session's checks come first, then the checks that
 * stdin and stdout are terminals and the size check. The host's terminal modes and LC_CTYPE are
 * then saved by a HostTerminal, whose destructor restores them on every return after it.
 */
#include "help_api/terminal_route.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <string>

#include "platform/console/screen.h"
#include "platform/console/screen_mode_query.h"
#include "platform/console/terminal_backend.h"

namespace tipsmith {
namespace {

// What the host had before help took the terminal, put back however help ends.
class HostTerminal {
  public:
    HostTerminal() : have_modes_(::tcgetattr(STDIN_FILENO, &modes_) == 0) {
        if (const char* l = std::setlocale(LC_CTYPE, nullptr)) locale_ = l;
    }
    ~HostTerminal() {
        if (have_modes_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes_);
        if (!locale_.empty()) std::setlocale(LC_CTYPE, locale_.c_str());
    }
    HostTerminal(const HostTerminal&) = delete;
    HostTerminal& operator=(const HostTerminal&) = delete;

  private:
    termios modes_{};
    bool have_modes_;
    std::string locale_;
};

}  // namespace

HelpOutcome show_on_terminal(HelpSession& session, const char* context, ScreenChoice choice) {
    if (std::optional<HelpOutcome> refused = session.check(context)) return *refused;
    if (!::isatty(STDIN_FILENO)) return session.fail("standard input is not a terminal");
    if (!::isatty(STDOUT_FILENO)) return session.fail("standard output is not a terminal");
    winsize ws{};
    // The size is enforced only when TIOCGWINSZ succeeds and reports rows; 80 x 24 is refused on
    // its rows, while a 0-row answer is let through.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 &&
        (ws.ws_row < kRows || ws.ws_col < kCols))
        return session.fail("the terminal is " + std::to_string(ws.ws_col) + " x " +
                            std::to_string(ws.ws_row) + "; help needs at least 80 x 25");
    // Declared before the backend, so the backend is destroyed first and the host's modes and
    // locale are restored after it.
    HostTerminal host;
    TerminalOptions options;
    if (choice == ScreenChoice::kAsFound) {
        const std::optional<bool> on_alternate =
            query_alternate_screen(STDIN_FILENO, STDOUT_FILENO, kScreenQueryMs);
        // The alternate screen is used only when the query answered that the terminal is not on
        // it; no answer leaves it off.
        options.alternate_screen = on_alternate.has_value() && !*on_alternate;
    }
    std::string why;
    std::unique_ptr<TerminalBackend> terminal = TerminalBackend::open(options, &why);
    if (!terminal) return session.fail(why);
    return session.show_on(*terminal, context);
}

}  // namespace tipsmith
