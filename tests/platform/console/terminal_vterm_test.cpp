// What the terminal backend writes, read back by an in-process terminal
// (libvterm): a child process runs Console + TerminalBackend on a pty of
// 80 x 25; its output goes into libvterm, whose cells must show the screen
// model's characters (as Unicode), colours and blink. Keys typed into
// libvterm must come back as the console's key codes.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/cp437.h"
#include "platform/console/keys.h"
#include "platform/console/scripted_backend.h"
#include "platform/console/terminal_backend.h"
#include "platform/console/terminal_colours.h"

namespace tipsmith {
namespace {

using Step = std::function<void(Console&)>;

// One key typed into libvterm: a special key, or a Unicode character when key is VTERM_KEY_NONE.
// It also carries a libvterm modifier mask and the console code the child must report.
struct KeyPress {
    const char* name;
    int key;  // a VTermKey; VTERM_KEY_NONE: type `unichar`
    std::uint32_t unichar;
    int mod;
    int code;
};

// A child on a pty whose output feeds a libvterm screen. The child reports
// on a pipe: "ready <depth>", "step <i>" after presenting step i (then it
// waits for resume()), "key <code>" for each key it reads.
class PtyTerminal {
  public:
    // Sets up libvterm first with UTF-8, the alternate screen, a property callback and an output
    // callback that writes keyboard bytes to the pty. It then forks a child on a kRows by kCols
    // pty with TERM set. The report pipe carries the child's lines to the parent, and the ack pipe
    // releases the child after each step. Each side closes the pipe ends it does not use, so a
    // finished child shows up as end-of-file. The master is made non-blocking so pump() can drain
    // it.
    PtyTerminal(const std::string& term, const std::vector<Step>& steps, int keys) {
        vt_ = vterm_new(kRows, kCols);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        callbacks_.settermprop = &PtyTerminal::on_prop;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
        vterm_output_set_callback(vt_, &PtyTerminal::on_output, this);

        int report[2], ack[2];
        if (::pipe(report) != 0 || ::pipe(ack) != 0) throw std::runtime_error("pipe");
        winsize ws{};
        ws.ws_row = kRows;
        ws.ws_col = kCols;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ < 0) throw std::runtime_error("forkpty");
        if (pid_ == 0) {
            ::close(report[0]);
            ::close(ack[1]);
            ::setenv("TERM", term.c_str(), 1);
            // The child never returns into the test runner; _exit skips the inherited atexit
            // handlers and stream flushing.
            child(report[1], ack[0], steps, keys);
            ::_exit(0);
        }
        ::close(report[1]);
        ::close(ack[0]);
        report_ = report[0];
        ack_ = ack[1];
        ::fcntl(master_, F_SETFL, O_NONBLOCK);
    }

    // Kills and reaps the child before closing descriptors, whatever step it is blocked at.
    ~PtyTerminal() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(master_);
        ::close(report_);
        ::close(ack_);
        vterm_free(vt_);
    }

    // The next report line, feeding the terminal meanwhile; "" after 5 s.
    std::string next_report() {
        // Polls the pty and the report pipe in 50 ms slices and pumps terminal output every round,
        // so the screen is current by the time a report line is returned. End-of-file on the pipe
        // with no complete line buffered ends the wait with an empty string.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            std::size_t nl = reports_.find('\n');
            if (nl != std::string::npos) {
                std::string line = reports_.substr(0, nl);
                reports_.erase(0, nl + 1);
                return line;
            }
            pollfd fds[2] = {{master_, POLLIN, 0}, {report_, POLLIN, 0}};
            ::poll(fds, 2, 50);
            pump();
            if (fds[1].revents & (POLLIN | POLLHUP)) {
                char buf[256];
                ssize_t n = ::read(report_, buf, sizeof buf);
                if (n > 0) reports_.append(buf, static_cast<std::size_t>(n));
                if (n == 0 && reports_.find('\n') == std::string::npos) return "";
            }
        }
        return "";
    }

    // Feeds output until the pty has been quiet for a moment.
    void settle() {
        // Counts consecutive 30 ms polls that bring nothing; three in a row end the wait, and any
        // data read resets the count.
        for (int quiet = 0; quiet < 3;) {
            pollfd fd{master_, POLLIN, 0};
            quiet = ::poll(&fd, 1, 30) > 0 && pump() ? 0 : quiet + 1;
        }
    }

    VTermScreenCell cell(int r, int c) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
        return cell;
    }
    VTermPos cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }
    bool cursor_visible() const { return cursor_visible_; }

    // Keyboard input goes through libvterm, whose output callback writes the encoded bytes to the
    // pty for the child to decode.
    void press(const KeyPress& k) {
        auto mod = static_cast<VTermModifier>(k.mod);
        if (k.key == VTERM_KEY_NONE)
            vterm_keyboard_unichar(vt_, k.unichar, mod);
        else
            vterm_keyboard_key(vt_, static_cast<VTermKey>(k.key), mod);
    }

  public:
    // Lets the child go on after a step has been looked at.
    void resume() { [[maybe_unused]] auto n = ::write(ack_, "g", 1); }

  private:
    // Runs in the forked process. It opens the terminal backend on the pty and reports its colour
    // depth or the open error. Each step is applied to one Console and presented, then the child
    // reports and blocks on ack, so the parent can inspect the screen before the next step changes
    // it. Last, it reports the code from each of `keys` read_key calls.
    static void child(int report, int ack, const std::vector<Step>& steps, int keys) {
        std::string error;
        auto terminal = TerminalBackend::open(&error);
        if (!terminal) {
            ::dprintf(report, "error %s\n", error.c_str());
            return;
        }
        ::dprintf(report, "ready %d\n", static_cast<int>(terminal->colour_depth()));
        Console con(*terminal);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            steps[i](con);
            con.present();
            ::dprintf(report, "step %zu\n", i);
            char go;
            // A closed or failed ack pipe ends the child early.
            if (::read(ack, &go, 1) != 1) return;
        }
        for (int i = 0; i < keys; ++i) ::dprintf(report, "key %d\n", terminal->read_key(-1));
    }

    // Drains the non-blocking master into libvterm until read returns nothing, and reports whether
    // any bytes came.
    bool pump() {
        char buf[4096];
        bool any = false;
        for (;;) {
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) return any;
            vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
            any = true;
        }
    }

    // Writes libvterm's keyboard output to the master, looping over partial writes; a failed write
    // drops the rest.
    static void on_output(const char* s, std::size_t len, void* user) {
        auto* self = static_cast<PtyTerminal*>(user);
        while (len > 0) {
            ssize_t n = ::write(self->master_, s, len);
            if (n <= 0) return;
            s += n;
            len -= static_cast<std::size_t>(n);
        }
    }

    // Tracks only cursor visibility; other properties are accepted without effect.
    static int on_prop(VTermProp prop, VTermValue* val, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE)
            static_cast<PtyTerminal*>(user)->cursor_visible_ = val->boolean;
        return 1;
    }

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    int master_ = -1;
    int report_ = -1;
    int ack_ = -1;
    pid_t pid_ = -1;
    std::string reports_;
    // Kept in step with libvterm's cursor-visible property through on_prop.
    bool cursor_visible_ = true;
};

// True only for an explicit palette index. A default foreground or background fails even when its
// index matches, so the backend must set every colour.
bool indexed(const VTermColor& c, int index) {
    return VTERM_COLOR_IS_INDEXED(&c) && !VTERM_COLOR_IS_DEFAULT_FG(&c) &&
           !VTERM_COLOR_IS_DEFAULT_BG(&c) && c.indexed.idx == index;
}

// Formats a cell's first code point, its colours and its bold and blink flags for failure
// messages.
std::string describe(const VTermScreenCell& c) {
    std::ostringstream os;
    os << "U+" << std::hex << c.chars[0] << std::dec << " fg ";
    if (VTERM_COLOR_IS_INDEXED(&c.fg))
        os << int(c.fg.indexed.idx);
    else
        os << "rgb";
    if (VTERM_COLOR_IS_DEFAULT_FG(&c.fg)) os << "(default)";
    os << " bg ";
    if (VTERM_COLOR_IS_INDEXED(&c.bg))
        os << int(c.bg.indexed.idx);
    else
        os << "rgb";
    if (VTERM_COLOR_IS_DEFAULT_BG(&c.bg)) os << "(default)";
    os << " bold " << c.attrs.bold << " blink " << c.attrs.blink;
    return os.str();
}

// The terminal's colour number of a PC colour number: ANSI counts red 1 and
// blue 4 where the attribute byte counts blue 1 and red 4; with only eight
// colours the bright ones are shown bold.
int expected_colour(int pc, ColourDepth depth) {
    // Reorders the three colour bits to ANSI numbering, and bit 3 adds 8 only at Sixteen.
    // Attribute colour 9 thus gives 4 + 8 = 12 at Sixteen and 4 at Eight.
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[pc & 7] + (depth == ColourDepth::Sixteen && (pc & 8) ? 8 : 0);
}

// Counts the cells where the terminal differs from the model; prints a few.
int mismatches(const PtyTerminal& t, const Screen& model, ColourDepth depth) {
    // Compares every cell. The character is converted from code page 437 to Unicode, and a blank
    // may read back as 0. The foreground comes from the low nibble, the background from bits 4–6
    // and blink from bit 7. Bold must be set exactly when the depth is Eight and the foreground is
    // bright. Only the first five mismatches are printed, but all are counted.
    int bad = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const Cell want = model.at(r, c);
            VTermScreenCell got = t.cell(r, c);
            char32_t cp = cp437::to_unicode(want.ch);
            bool ok = got.chars[0] == cp || (cp == U' ' && got.chars[0] == 0);
            int fg = want.attr & 0x0F, bg = (want.attr >> 4) & 7;
            ok = ok && indexed(got.fg, expected_colour(fg, depth)) &&
                 indexed(got.bg, expected_colour(bg, depth));
            ok = ok && got.attrs.blink == ((want.attr & 0x80) != 0);
            bool bold = depth == ColourDepth::Eight && (fg & 8);
            ok = ok && got.attrs.bold == bold;
            if (!ok && ++bad <= 5)
                ADD_FAILURE() << "row " << r << " col " << c << ": char " << int(want.ch)
                              << " attr 0x" << std::hex << int(want.attr) << std::dec
                              << " shows as " << describe(got);
        }
    return bad;
}

// Every character with every attribute, many times over: cell k holds
// character k % 256 in attribute 7k % 256.
void all_characters_and_attributes(Console& con) {
    // Multiplying by 7, which is odd, cycles through all 256 attributes within every 256 cells:
    // cell 1 gets 0x07, and cell 37 gets 259 % 256 = 3. The cursor at 12, 34 is what step 0
    // checks.
    for (int k = 0; k < kRows * kCols; ++k)
        con.screen().cells[k / kCols][k % kCols] =
            Cell{static_cast<std::uint8_t>(k % 256), static_cast<std::uint8_t>(k * 7 % 256)};
    con.set_cursor_setting(true);
    con.set_cursor_pos(12, 34);
}

// A framed window on a backdrop, as the help viewer shows one; the backdrop
// differs from row to row when `busy`.
void help_window(Console& con, bool busy) {
    // Not busy, every cell is 0xB1 in 0x17. Busy, each row's letters shift by three per row and
    // take one of three backgrounds, so a row scrolled onto its neighbour changes visibly.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            con.screen().cells[r][c] =
                Cell{static_cast<std::uint8_t>(busy ? 'a' + (r * 3 + c) % 26 : 0xB1),
                     static_cast<std::uint8_t>(busy ? 0x07 + (r % 3) * 0x10 : 0x17)};
    con.SETCOLOR("W+/B");
    // Frame characters are converted from UTF-8 to code page 437 bytes before the box is drawn
    // over rows 5–18 and columns 3–76.
    con.box(5, 3, 18, 76, cp437::from_utf8("╔═╗║╝═╚║ "));
    // Each line's attribute depends on its row, so the interior rows 6–17 differ from one another.
    for (int r = 6; r <= 17; ++r)
        con.say(r, 4, "Line " + std::to_string(r) + std::string(40, static_cast<char>('A' + r)),
                static_cast<std::uint8_t>(0x10 + r % 16));
    con.set_cursor_setting(false);
}

// Scrolls the window interior, rows 6–17 by columns 4–75, by `lines`; the steps pair 1 with
// refilling row 17 and -1 or -2 with row 6. It then fills that row's 72 columns with repeating
// text in attributes that change every six columns.
void scroll_and_draw(Console& con, int lines, int row, const std::string& text) {
    con.SETCOLOR("W+/B");
    con.scroll_rect(6, 4, 17, 75, lines);
    for (int c = 0; c < 72; ++c)
        con.screen().cells[row][4 + c] = Cell{static_cast<std::uint8_t>(text[c % text.size()]),
                                              static_cast<std::uint8_t>(0x10 + (c / 6) % 16)};
}

// The steps run in order on one Console, so each changes the screen the previous one left. The two
// help_window steps repaint everything before the scrolls that follow them, and step 4 scrolls
// twice before a single present.
std::vector<Step> screen_steps() {
    return {
        all_characters_and_attributes,
        [](Console& con) { help_window(con, false); },
        [](Console& con) { scroll_and_draw(con, 1, 17, "new bottom line "); },
        [](Console& con) { scroll_and_draw(con, -1, 6, "new top line "); },
        [](Console& con) {
            scroll_and_draw(con, 1, 17, "two ");
            scroll_and_draw(con, 1, 17, "scrolls ");
        },
        [](Console& con) { help_window(con, true); },
        [](Console& con) { scroll_and_draw(con, 1, 17, "busy backdrop "); },
        [](Console& con) { scroll_and_draw(con, -2, 6, "down by two "); },
    };
}

class TerminalOnVterm : public ::testing::TestWithParam<const char*> {};

// The depth is predicted from the TERM name and must match the child's ready report. The same
// steps run on a ScriptedBackend console give the model screen, which is compared cell by cell
// after each step. Only step 0 shows the cursor; help_window hides it, and every later step must
// leave it hidden.
TEST_P(TerminalOnVterm, ShowsTheModelCellForCell) {
    const std::string term = GetParam();
    const ColourDepth depth =
        term.find("256") != std::string::npos ? ColourDepth::Sixteen : ColourDepth::Eight;
    const std::vector<Step> steps = screen_steps();
    PtyTerminal t(term, steps, 0);
    ASSERT_EQ(t.next_report(), "ready " + std::to_string(static_cast<int>(depth)));

    // The same steps on the scripted console give the expected screens.
    ScriptedBackend scripted;
    Console expected(scripted);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i](expected);
        ASSERT_EQ(t.next_report(), "step " + std::to_string(i));
        // The step report can arrive before all the screen bytes are fed, so output is drained
        // until the pty goes quiet.
        t.settle();
        EXPECT_EQ(mismatches(t, expected.screen(), depth), 0) << "after step " << i;
        if (i == 0) {
            EXPECT_TRUE(t.cursor_visible());
            EXPECT_EQ(t.cursor().row, 12);
            EXPECT_EQ(t.cursor().col, 34);
        } else {
            EXPECT_FALSE(t.cursor_visible());
        }
        // Releases the child to the next step only after this step's screen has been checked.
        t.resume();
    }
}

// Runs the screen test once per TERM value; xterm and linux lack 256 in their names and are
// expected at Eight.
INSTANTIATE_TEST_SUITE_P(Terms, TerminalOnVterm,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color",
                                           "xterm", "linux"));

// Each key is pressed into libvterm, and the child's next report must carry the matching console
// code; 0xE9 typed as a character must arrive as 130.
TEST(TerminalOnVterm, KeysTypedIntoTheTerminalArriveAsKeyCodes) {
    const int kShift = VTERM_MOD_SHIFT, kAlt = VTERM_MOD_ALT, kCtrl = VTERM_MOD_CTRL;
    const std::vector<KeyPress> keys = {
        {"F1", VTERM_KEY_FUNCTION(1), 0, 0, key::kF1},
        {"F10", VTERM_KEY_FUNCTION(10), 0, 0, key::F(10)},
        {"Ctrl-F10", VTERM_KEY_FUNCTION(10), 0, kCtrl, key::kCtrlF10},
        {"Ctrl-F2", VTERM_KEY_FUNCTION(2), 0, kCtrl, key::kCtrlF2},
        {"Alt-F1", VTERM_KEY_FUNCTION(1), 0, kAlt, key::kAltF1},
        {"Shift-F3", VTERM_KEY_FUNCTION(3), 0, kShift, key::ShiftF(3)},
        {"Ctrl-PgDn", VTERM_KEY_PAGEDOWN, 0, kCtrl, key::kCtrlPgDn},
        {"Ctrl-PgUp", VTERM_KEY_PAGEUP, 0, kCtrl, key::kCtrlPgUp},
        {"PgUp", VTERM_KEY_PAGEUP, 0, 0, key::kPgUp},
        {"Home", VTERM_KEY_HOME, 0, 0, key::kHome},
        {"Ctrl-End", VTERM_KEY_END, 0, kCtrl, key::kCtrlEnd},
        {"Up", VTERM_KEY_UP, 0, 0, key::kUp},
        {"Ctrl-Left", VTERM_KEY_LEFT, 0, kCtrl, key::kCtrlLeft},
        {"Del", VTERM_KEY_DEL, 0, 0, key::kDel},
        {"Ins", VTERM_KEY_INS, 0, 0, key::kIns},
        {"Backspace", VTERM_KEY_BACKSPACE, 0, 0, key::kBackspace},
        {"Shift-Tab", VTERM_KEY_TAB, 0, kShift, key::kShiftTab},
        {"Esc", VTERM_KEY_ESCAPE, 0, 0, key::kEsc},
        {"Enter", VTERM_KEY_ENTER, 0, 0, key::kEnter},
        {"Alt-H", VTERM_KEY_NONE, 'h', kAlt, key::kAltH},
        {"Alt-0", VTERM_KEY_NONE, '0', kAlt, key::kAlt0},
        {"e acute", VTERM_KEY_NONE, 0xE9, 0, 130},
        {"q", VTERM_KEY_NONE, 'q', 0, 'q'},
    };
    // With no steps, the child reads keys right after its ready line. The expected 2 is the depth
    // the screen test predicts for a 256-colour TERM.
    PtyTerminal t("xterm-256color", {}, static_cast<int>(keys.size()));
    ASSERT_EQ(t.next_report(), "ready 2");
    for (const KeyPress& k : keys) {
        t.press(k);
        EXPECT_EQ(t.next_report(), "key " + std::to_string(k.code)) << k.name;
    }
}

}  // namespace
}  // namespace tipsmith
