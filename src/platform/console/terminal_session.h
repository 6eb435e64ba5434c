#pragma once
// The terminal in curses mode for as long as the session lives: a UTF-8
// locale, raw keyboard input, the alternate screen. The terminal is given
// back as it was on every way out: the destructor, exit(), an uncaught
// exception, fatal signals, SIGTERM, SIGHUP, SIGINT and SIGQUIT. Changes of
// the window size are caught with a signal handler and a pipe, so a wait for
// input can never miss one.
#include <cstdio>
#include <memory>
#include <string>

struct screen;  // curses' SCREEN; only this folder's .cpp files include curses

namespace tipsmith {

struct TerminalOptions {
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    std::string term;  // empty: $TERM
    // The process's own terminal: stdin and stdout must be terminals, and the
    // process-wide restore hooks (signals, atexit, std::terminate) are set.
    // Off for a terminal on some other file (benchmarks, tests).
    bool process_terminal = true;
    // Off: the session stays on the screen the terminal shows (a host that
    // is on the alternate screen keeps it; one on the normal screen gets its
    // lines overwritten).
    bool alternate_screen = true;
};

class TerminalSession {
  public:
    // nullptr and a one-line reason in *error when there is no usable terminal.
    static std::unique_ptr<TerminalSession> open(const TerminalOptions& options,
                                                 std::string* error);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Leaves curses mode and puts the terminal back; safe to call twice.
    void restore();
    bool active() const { return active_; }
    int input_fd() const { return in_fd_; }
    int output_fd() const { return out_fd_; }
    // Readable when the terminal window changed size (the process's
    // terminal only; -1 otherwise). take_resize() empties it and says
    // whether there was a change.
    int resize_fd() const;
    bool take_resize();
    // Mouse reporting (xterm's modes 1000 and 1006) on or off. Returns
    // whether it is on: false, with nothing sent, on a terminal whose entry
    // names no mouse (kmous). Reporting goes off again however the session
    // gives the terminal back, a fatal signal included.
    bool set_mouse(bool on);
    const std::string& term() const { return term_; }
    std::FILE* out() const { return out_; }

  private:
    TerminalSession() = default;

    ::screen* screen_ = nullptr;
    std::FILE* out_ = nullptr;
    std::FILE* own_out_ = nullptr;  // the session's own stream on the terminal, when it has one
    int in_fd_ = -1;
    int out_fd_ = -1;
    std::string term_;
    bool process_terminal_ = false;
    bool active_ = false;
    bool has_mouse_ = false;
    bool mouse_on_ = false;
};

}  // namespace tipsmith
