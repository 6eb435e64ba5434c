#pragma once
// The console drawn in a window of an ncurses host's own screen: the route
// of ncurses applications to help. It never makes a second curses screen
// (deleting one clears the other's stdscr) and never writes stdscr.
//
// Open: the host's visible cells (top left 80 x 25, as curscr holds them)
// are read as the console's cells (characters mapped to code page 437, "?"
// for the unmappable ones). Keys are read from stdin by our key decoder with
// the terminal in raw mode, so curses' own input modes (keypad, echo, delay)
// are never touched. Colours use pairs found or allocated for the purpose
// (find_pair, alloc_pair), never the host's own pairs changed.
//
// Destruction gives everything back: the host's cells exactly (through our
// window, so windows over stdscr come back too), the cursor place and
// setting, the pairs allocated, the terminal modes; keys read ahead are
// pushed back for the host (ungetch), a resize seen meanwhile is handed
// over as KEY_RESIZE, and curses' mouse mask is the host's again.
#include <memory>
#include <string>

#include "platform/console/backend.h"
#include "platform/console/screen.h"

namespace tipsmith {

class CursesHostBackend final : public Backend {
  public:
    // nullptr and a one-line reason when the host has no usable curses
    // screen: none yet (stdscr NULL), one in endwin() state, smaller than
    // 80 x 25, or the narrow libncurses instead of libncursesw.
    static std::unique_ptr<CursesHostBackend> open(std::string* error);
    ~CursesHostBackend() override;
    CursesHostBackend(const CursesHostBackend&) = delete;
    CursesHostBackend& operator=(const CursesHostBackend&) = delete;

    // The host's cells when help opened.
    const Screen& host_screen() const;

    void present(const Screen& screen) override;
    int read_key(int timeout_ms) override;
    void flush_input() override;
    void tone(double hz, double ticks) override;
    void sleep_ms(int ms) override;
    long long now_ms() override;
    bool is_colour() const override;
    // Through curses' own mouse mask, so curses knows what the terminal
    // does: on, the wheel and the left button; off, the host's mask as it
    // was (a host that uses the mouse keeps it, one that does not gets
    // reporting switched off). A terminal whose entry names no mouse is left alone.
    bool set_mouse(bool on) override;

  private:
    struct State;
    explicit CursesHostBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace tipsmith
