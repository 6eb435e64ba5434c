#pragma once
// What a console presents on and reads keys from: the terminal, or the
// scripted console of the tests.
#include <string>

#include "platform/console/screen.h"

namespace tipsmith {

class Backend {
  public:
    virtual ~Backend() = default;

    // Make the terminal show `screen` (characters, attributes, cursor).
    virtual void present(const Screen& screen) = 0;
    // Called before the model's rectangle is scrolled by `lines` (Part of the
    // contract of SCROLL), so a terminal can scroll instead of repainting.
    virtual void note_scroll(int /*top*/, int /*left*/, int /*bottom*/, int /*right*/,
                             int /*lines*/) {}
    // The next key code, waiting at most `timeout_ms` (< 0: no limit).
    // Returns 0 when the time ran out.
    virtual int read_key(int timeout_ms) = 0;
    // Discard keys typed ahead and not yet read.
    virtual void flush_input() = 0;
    virtual void tone(double hz, double ticks) = 0;
    // A pause of the program (the counting pauses of window effects).
    virtual void sleep_ms(int ms) = 0;
    // Milliseconds since some fixed point; the scripted console's clock is virtual.
    virtual long long now_ms() = 0;
    virtual bool is_colour() const = 0;
    // Mouse reporting on or off (wheel and left button, xterm's protocol).
    // Returns whether the terminal now reports the mouse: false on a
    // terminal that has none, which is left untouched. While it is off, no
    // mouse event is delivered among the keys.
    virtual bool set_mouse(bool /*on*/) { return false; }
};

}  // namespace tipsmith
