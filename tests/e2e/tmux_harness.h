#pragma once
// Drives a real program in a real terminal: a detached tmux session of its
// own (private server socket, no user configuration, no status line), so
// tests see exactly what a user would see and never touch the user's tmux.
//
// Use from a GoogleTest file in tests/e2e (added with tipsmith_e2e_test() in
// tests/e2e/CMakeLists.txt, which passes program paths as macros):
//
//   using tipsmith::e2e::TmuxSession;
//   TmuxSession s({TIPSMITH_PATH, "FRAG=OFF"});        // 80 x 25, TERM=xterm-256color
//   ASSERT_TRUE(s.wait_for_text("Main menu")) << s.capture();
//   s.send_keys({"Down", "Down", "Enter"});             // tmux key names
//   s.send_text("Q");                                   // literal text
//   ASSERT_TRUE(s.wait_for_row(23, "No help text file found")) << s.capture();
//   std::string coloured = s.capture_row(5, true);      // with SGR escapes (capture-pane -e)
//   s.send_keys({"q"});
//   ASSERT_TRUE(s.wait_exit());
//   EXPECT_EQ(s.exit_status(), 0);
//   EXPECT_EQ(s.tty_restored(), true);                  // stty settings as before
//   EXPECT_EQ(s.display("#{alternate_on} #{cursor_flag}"), "0 1");
//
// A longer conversation is a table of steps, played until a wait runs out:
//
//   ASSERT_TRUE(play(s, {{{"F10"}, "Activity: Editing", 10},
//                        {{"IC"}, "when done.   Ins", 0},
//                        Step::typing("xy", {"Enter"}, "xyA plain line", 12),
//                        {{"F9"}, "Remove attributes", 24},
//                        {{"y"}, "Remove", 24, Until::kGone}}));
//
// The program runs under a small sh wrapper that records the terminal
// settings before and after it and its exit status, then keeps the pane
// open, so the screen and tmux's view of the terminal modes can be
// inspected after the program has ended.
//
// Key names are tmux's: F1..F12, Up, Down, Left, Right, Home, End, PageUp,
// PageDown, IC (Insert), DC (Delete), Escape, Enter, Tab, BTab, BSpace, with
// the prefixes C- (Ctrl), M- (Alt), S- (Shift): "C-F10", "M-F1", "M-h", "C-PageDown".
// Every wait is bounded (default 5 s) and returns false when it runs out;
// the destructor ends the tmux server and the program with it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tipsmith::e2e {

// Colours as a row captured with escapes gives them, in SGR numbers:
// 30-37 and 90-97 (foreground), 40-47 and 100-107 (background), 1000 + n
// for 38;5;n and 48;5;n, 39 and 49 for the terminal's defaults.
struct SgrColour {
    int fg = 39;
    int bg = 49;
    bool operator==(const SgrColour&) const = default;
};

// One cell of such a row: its character (UTF-8) and the colours in force.
struct ShownCell {
    std::string ch;
    SgrColour colour;
    bool operator==(const ShownCell&) const = default;
};

// The cells of a row captured with escapes (TmuxSession::capture_row(row,
// true)), one per character; without escapes every cell has the defaults.
std::vector<ShownCell> shown_cells(const std::string& row);
// The same with a blank's foreground as 0: it is never seen, and terminals
// clear blanks with the background alone.
std::vector<ShownCell> seen_cells(const std::string& row);

struct TmuxOptions {
    std::string term = "xterm-256color";  // TERM of the program
    int width = 80;
    int height = 25;
    std::string cwd;               // empty: the test's current directory
    std::vector<std::string> env;  // extra "NAME=value" for the program
};

class TmuxSession {
  public:
    static constexpr int kWaitMs = 5000;

    // Whether tmux can be run here.
    static bool available();

    // Starts argv[0] with its arguments; throws std::runtime_error when tmux fails.
    explicit TmuxSession(const std::vector<std::string>& argv, TmuxOptions options = {});
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    void send_keys(std::initializer_list<std::string> keys);
    void send_keys(const std::vector<std::string>& keys);
    void send_text(const std::string& text);  // sent literally, not as key names
    // Bytes as a terminal sends them (mouse reports, broken sequences),
    // passed to the program as they are.
    void send_bytes(const std::string& bytes);

    // The screen as text, rows joined by '\n' (trailing blanks cut); with
    // `escapes`, with the SGR sequences of the colours and attributes.
    std::string capture(bool escapes = false) const;
    std::vector<std::string> rows() const;
    std::string capture_row(int row, bool escapes = false) const;

    bool wait_for_text(const std::string& text, int timeout_ms = kWaitMs) const;
    bool wait_for_row(int row, const std::string& text, int timeout_ms = kWaitMs) const;
    // Until `text` is no longer on the row.
    bool wait_gone(int row, const std::string& text, int timeout_ms = kWaitMs) const;
    bool wait_exit(int timeout_ms = kWaitMs) const;
    // Once the program has ended: its exit status (nullopt while it runs or
    // when a signal ended it), the signal that ended it, and whether the
    // terminal settings (stty -g) are what they were before it started.
    std::optional<int> exit_status() const;
    std::optional<int> exit_signal() const;
    std::optional<bool> tty_restored() const;
    // The program's process id (0 when it is not running).
    int program_pid() const;

    // tmux format, as in "#{alternate_on} #{cursor_flag}".
    std::string display(const std::string& format) const;
    void resize(int width, int height);
    // Runs any tmux command against this session's server; returns its output.
    std::string tmux(std::vector<std::string> args) const;

  private:
    std::string dir_;
    std::string socket_;
    std::string target_ = "e2e";
};

// The whole screen as seen cells, rows 0 to 24 as tmux gives them.
std::vector<std::vector<ShownCell>> screen_cells(const TmuxSession& s);

enum class Until { kShown, kGone };

// One step of a conversation: `keys` sent (tmux key names), then a wait
// until `text` is shown on `row` (kAnyRow: anywhere on the screen) or, with
// Until::kGone, has left the row. An empty `text` waits for nothing.
struct Step {
    static constexpr int kAnyRow = -1;

    Step(std::vector<std::string> keys, std::string text = {}, int row = kAnyRow,
         Until until = Until::kShown)
        : keys(std::move(keys)), text(std::move(text)), row(row), until(until) {}
    // `typed` sent literally first, then `keys`, then the wait.
    static Step typing(std::string typed, std::vector<std::string> keys = {}, std::string text = {},
                       int row = kAnyRow) {
        Step step(std::move(keys), std::move(text), row);
        step.typed = std::move(typed);
        return step;
    }

    std::string typed;
    std::vector<std::string> keys;
    std::string text;
    int row;
    Until until;
};

// Plays `steps` in order and stops at the first wait that runs out; the
// failure names that step (its number from 1, keys and wait) and shows the
// screen as it was.
::testing::AssertionResult play(TmuxSession& s, const std::vector<Step>& steps);

}  // namespace tipsmith::e2e
