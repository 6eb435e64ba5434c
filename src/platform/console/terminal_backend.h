#pragma once
// The console on a real terminal, through ncursesw: code page 437 glyphs as
// Unicode, the attribute byte as 16 x 8 colours and blink (8 colours with
// bold for the bright ones on terminals that have no more), keys decoded by
// our key decoder. While the terminal is smaller than 80 x 25 it shows a
// message instead of the screen and keys are not delivered; the screen comes
// back when the terminal grows. A terminal that goes away during a key wait
// ends the program (ProgramExit with status 1).
//
// A program owns one for its whole run:
//
//   std::string error;
//   auto terminal = TerminalBackend::open(&error);
//   if (!terminal) { std::fprintf(stderr, "tipsmith: %s\n", error.c_str()); return 1; }
//   Console console(*terminal);
//   ... run; ProgramExit and SystemError are caught above this point ...
//   // leaving scope (or exit(), a signal, an uncaught exception) restores the terminal
//
// Call restore() before writing to stderr while the backend is still alive.
#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/key_decoder.h"
#include "platform/console/terminal_colours.h"
#include "platform/console/terminal_session.h"

namespace tipsmith {

class TerminalBackend final : public Backend {
  public:
    // The process's terminal (stdin, stdout, $TERM). nullptr and a one-line
    // reason in *error when there is none (not a terminal, unknown TERM).
    static std::unique_ptr<TerminalBackend> open(std::string* error);
    static std::unique_ptr<TerminalBackend> open(const TerminalOptions& options,
                                                 std::string* error);
    // Gives the terminal back (see TerminalSession).
    ~TerminalBackend() override;

    void present(const Screen& screen) override;
    void note_scroll(int top, int left, int bottom, int right, int lines) override;
    int read_key(int timeout_ms) override;
    void flush_input() override;
    void tone(double hz, double ticks) override;
    void sleep_ms(int ms) override;
    long long now_ms() override;
    bool is_colour() const override { return depth_ != ColourDepth::Mono; }
    bool set_mouse(bool on) override;

    // Gives the terminal back now (before writing to stderr, say); the
    // backend does nothing more after it.
    void restore() { session_->restore(); }
    bool too_small() const { return too_small_; }
    ColourDepth colour_depth() const { return depth_; }

    // How long a lone Esc waits for the rest of a sequence.
    static constexpr int kEscWaitMs = 25;
    // How long the rest of a started sequence may take.
    static constexpr int kSequenceWaitMs = 100;

  private:
    struct Scroll {
        int top, left, bottom, right, lines;
    };

    explicit TerminalBackend(std::unique_ptr<TerminalSession> session);
    void set_up_colours();
    void put_cell(int row, int col, Cell cell);
    bool full_width_scroll_pays(const Scroll& s) const;
    bool curses_sees(const Scroll& s, const Screen& target) const;
    void apply_scrolls(const Screen& target);
    void draw_row(int row, const Screen& target);
    // Marks every cell as holding the window's background, none of ours.
    void forget_shown();
    void place_cursor(const Screen& screen);
    void on_resize();
    void resize_to_terminal();
    void show_size_message();
    void update();
    enum class Input { Bytes, Resized, Nothing };
    // Waits up to timeout_ms (< 0: no limit) for bytes, which it appends to
    // pending_, or for a change of the window size.
    Input wait_input(int timeout_ms);
    // The next key from the bytes read so far; 0 when they hold none yet.
    int take_key(bool timed_out);

    std::unique_ptr<TerminalSession> session_;
    ColourDepth depth_ = ColourDepth::Mono;
    KeyTable keys_;
    std::string pending_;  // bytes read and not yet decoded
    Screen model_;         // the last screen presented
    bool have_model_ = false;
    // What the curses window holds in the 80 x 25 area; a stale cell holds
    // the window's background (after an erase or a scroll), not a cell of ours.
    Screen shown_;
    std::array<std::bitset<kCols>, kRows> stale_;
    std::vector<Scroll> scrolls_;
    bool too_small_ = false;
    bool message_shown_ = false;
    int cursor_shown_ = -1;  // curs_set state; -1 unknown
    bool mouse_on_ = false;
};

}  // namespace tipsmith
