#include "platform/console/terminal_session.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <exception>
#include <iterator>

namespace tipsmith {
namespace {

// What a signal handler needs to give the terminal back without calling into
// curses (which is not async-signal-safe): the bytes that end curses mode and
// the terminal modes from before.
struct RestoreData {
    int fd = -1;
    termios mode{};
    bool have_mode = false;
    char reset[512]{};
    std::size_t reset_len = 0;
};

RestoreData g_restore;
volatile sig_atomic_t g_armed = 0;
// Whether the process's terminal reports the mouse (set_mouse).
volatile sig_atomic_t g_mouse_on = 0;

// Press and release of the left button and the wheel (1000), reported in
// the SGR form (1006), which has no limit on coordinates.
constexpr char kMouseOn[] = "\033[?1000h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1000l";
std::atomic<TerminalSession*> g_session{nullptr};

constexpr int kSignals[] = {SIGHUP,  SIGINT, SIGQUIT, SIGTERM, SIGILL,
                            SIGABRT, SIGBUS, SIGFPE,  SIGSEGV, SIGWINCH};
struct sigaction g_previous[std::size(kSignals)];
bool g_installed[std::size(kSignals)] = {};
// Written by the SIGWINCH handler, read by the key reader's poll().
int g_resize_pipe[2] = {-1, -1};
std::terminate_handler g_previous_terminate = nullptr;
bool g_process_hooks = false;

void write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

void restore_from_data() {
    if (!g_armed) return;
    g_armed = 0;
    if (g_mouse_on) write_all(g_restore.fd, kMouseOff, sizeof kMouseOff - 1);
    g_mouse_on = 0;
    write_all(g_restore.fd, g_restore.reset, g_restore.reset_len);
    if (g_restore.have_mode) ::tcsetattr(g_restore.fd, TCSADRAIN, &g_restore.mode);
}

extern "C" void restore_on_signal(int sig) {
    int saved_errno = errno;
    restore_from_data();
    errno = saved_errno;
    // SA_RESETHAND has put back the default action: once this handler
    // returns, the signal ends the process as it would have without us.
    ::raise(sig);
}

extern "C" void note_resize(int) {
    int saved_errno = errno;
    char b = 'r';
    [[maybe_unused]] ssize_t n = ::write(g_resize_pipe[1], &b, 1);  // full pipe: already noted
    errno = saved_errno;
}

void restore_at_exit() {
    if (TerminalSession* s = g_session.load()) s->restore();
}

[[noreturn]] void restore_on_terminate() {
    if (TerminalSession* s = g_session.load()) s->restore();
    if (g_previous_terminate) g_previous_terminate();
    std::abort();
}

void install_process_hooks() {
    if (!g_process_hooks) {
        g_process_hooks = true;
        std::atexit(restore_at_exit);
        g_previous_terminate = std::set_terminate(restore_on_terminate);
        if (::pipe2(g_resize_pipe, O_NONBLOCK | O_CLOEXEC) != 0) g_resize_pipe[0] = -1;
    }
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction current {};
        ::sigaction(kSignals[i], nullptr, &current);
        // A signal the program (or its parent, as nohup does) has taken over is left alone.
        if (current.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sigemptyset(&sa.sa_mask);
        if (kSignals[i] == SIGWINCH) {
            if (g_resize_pipe[0] < 0) continue;
            sa.sa_handler = note_resize;
            sa.sa_flags = SA_RESTART;
        } else {
            sa.sa_handler = restore_on_signal;
            sa.sa_flags = SA_RESETHAND;
        }
        g_installed[i] = ::sigaction(kSignals[i], &sa, &g_previous[i]) == 0;
    }
}

void remove_signal_handlers() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (g_installed[i]) ::sigaction(kSignals[i], &g_previous[i], nullptr);
        g_installed[i] = false;
    }
}

bool has_string(const char* s) {
    return s != nullptr && s != reinterpret_cast<const char*>(-1);
}

// Appends a terminfo string without its padding ("$<5>"), which only
// matters to hardware terminals that need delays.
void append_unpadded(std::string& out, const char* s) {
    if (!has_string(s)) return;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
}

// Called with the new terminal current: the bytes that end curses mode
// as endwin() would, for use from a signal handler.
std::string reset_sequence() {
    std::string out;
    const char* csr = tigetstr(const_cast<char*>("csr"));
    if (has_string(csr)) append_unpadded(out, tiparm(csr, 0, LINES - 1));
    append_unpadded(out, tigetstr(const_cast<char*>("sgr0")));
    append_unpadded(out, tigetstr(const_cast<char*>("rmcup")));
    // After rmcup: leaving the alternate screen may bring back the cursor
    // mode of the moment it was entered, when the cursor may already have been hidden.
    append_unpadded(out, tigetstr(const_cast<char*>("cnorm")));
    return out;
}

// Empties a string capability of the current terminal in place, so curses
// sends nothing for it.
void blank_capability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (has_string(s)) s[0] = '\0';
}

// Curses queues the switch to the alternate screen when a screen is made;
// the queued bytes go to /dev/null instead of the terminal, the switch back
// is emptied, and the next update repaints from scratch. `fd` is the
// session's own descriptor, so the host's descriptors are never touched.
void stay_on_current_screen(int fd) {
    const int saved = ::dup(fd);
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null_fd >= 0 && ::dup2(null_fd, fd) >= 0) {
        doupdate();
        ::dup2(saved, fd);
    }
    if (null_fd >= 0) ::close(null_fd);
    if (saved >= 0) ::close(saved);
    blank_capability("smcup");
    blank_capability("rmcup");
    clearok(curscr, TRUE);
}

bool utf8_codeset() {
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

// Code page 437 glyphs go out as UTF-8: without a UTF-8 character type the
// wide-character output of curses shows nothing above 127. Only LC_CTYPE is
// set, so number formatting elsewhere keeps the "C" rules.
bool set_utf8_locale() {
    if (std::setlocale(LC_CTYPE, "") && utf8_codeset()) return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name) && utf8_codeset()) return true;
    return false;
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::open(const TerminalOptions& options,
                                                       std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::unique_ptr<TerminalSession>();
    };
    int in_fd = ::fileno(options.in), out_fd = ::fileno(options.out);
    if (options.process_terminal) {
        if (!::isatty(in_fd)) return fail("standard input is not a terminal");
        if (!::isatty(out_fd)) return fail("standard output is not a terminal");
        if (g_session.load()) return fail("the terminal is already in use");
    }
    std::string term = options.term;
    if (term.empty()) {
        const char* env = std::getenv("TERM");
        if (!env || !*env) return fail("TERM is not set: cannot tell what the terminal is");
        term = env;
    }
    if (!set_utf8_locale()) return fail("no UTF-8 locale is available (tried C.UTF-8)");

    // Our handlers go in before curses starts, so curses leaves these signals to us.
    std::unique_ptr<TerminalSession> s(new TerminalSession);
    s->out_ = options.out;
    s->term_ = term;
    s->process_terminal_ = options.process_terminal;
    termios shell_mode{};
    bool have_mode = ::tcgetattr(out_fd, &shell_mode) == 0;
    if (s->process_terminal_) install_process_hooks();

    s->in_fd_ = in_fd;
    s->out_fd_ = out_fd;
    std::FILE* curses_out = options.out;
    if (!options.alternate_screen) {
        const int own = ::fcntl(out_fd, F_DUPFD_CLOEXEC, 3);
        s->own_out_ = own >= 0 ? ::fdopen(own, "w") : nullptr;
        if (!s->own_out_) {
            if (own >= 0) ::close(own);
            if (s->process_terminal_) remove_signal_handlers();
            return fail("cannot open the terminal for output");
        }
        curses_out = s->own_out_;
    }
    s->screen_ = newterm(term.c_str(), curses_out, options.in);
    if (!s->screen_) {
        if (s->process_terminal_) remove_signal_handlers();
        return fail("unknown terminal type \"" + term + "\" (TERM)");
    }
    set_term(s->screen_);
    s->active_ = true;
    s->has_mouse_ = has_string(tigetstr(const_cast<char*>("kmous")));
    if (s->own_out_) stay_on_current_screen(::fileno(s->own_out_));
    if (!has_string(tigetstr(const_cast<char*>("cup")))) {
        s->restore();
        if (s->process_terminal_) remove_signal_handlers();
        return fail("terminal type \"" + term + "\" cannot place the cursor");
    }

    // The break key is off (Ctrl-C is a key), Enter reads as 13, all eight bits pass.
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // escape sequences are decoded by our key decoder
    meta(stdscr, TRUE);
    idlok(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    termios mode{};
    if (::tcgetattr(out_fd, &mode) == 0) {
        mode.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);
        mode.c_cflag |= CS8;
        ::tcsetattr(out_fd, TCSADRAIN, &mode);
        def_prog_mode();
    }

    if (s->process_terminal_) {
        std::string reset = reset_sequence();
        g_restore.fd = out_fd;
        g_restore.mode = shell_mode;
        g_restore.have_mode = have_mode;
        g_restore.reset_len = std::min(reset.size(), sizeof g_restore.reset);
        std::memcpy(g_restore.reset, reset.data(), g_restore.reset_len);
        g_armed = 1;
        g_session.store(s.get());
        s->take_resize();  // left over from an earlier session
    }
    return s;
}

int TerminalSession::resize_fd() const {
    return process_terminal_ ? g_resize_pipe[0] : -1;
}

bool TerminalSession::take_resize() {
    int fd = resize_fd();
    if (fd < 0) return false;
    bool any = false;
    char buf[64];
    while (::read(fd, buf, sizeof buf) > 0) any = true;
    return any;
}

bool TerminalSession::set_mouse(bool on) {
    if (!active_ || !has_mouse_) return false;
    if (on == mouse_on_) return on;
    // A signal between the two steps sends the switch-off once too often, never too few.
    if (on) {
        if (process_terminal_) g_mouse_on = 1;
        write_all(out_fd_, kMouseOn, sizeof kMouseOn - 1);
    } else {
        write_all(out_fd_, kMouseOff, sizeof kMouseOff - 1);
        if (process_terminal_) g_mouse_on = 0;
    }
    mouse_on_ = on;
    return on;
}

void TerminalSession::restore() {
    if (!active_) return;
    set_mouse(false);
    active_ = false;
    if (process_terminal_) g_armed = 0;
    set_term(screen_);
    endwin();
    std::fflush(out_);
    if (own_out_) std::fflush(own_out_);
}

TerminalSession::~TerminalSession() {
    restore();
    if (process_terminal_) {
        g_session.store(nullptr);
        remove_signal_handlers();
    }
    if (screen_) delscreen(screen_);
    if (own_out_) std::fclose(own_out_);
}

}  // namespace tipsmith
