/*
 * Runs help inside a host program that already drives the terminal with wide curses. open() checks
 * the host's screen, copies what curscr shows into cchar_t cells (to put back later) and into a
 * PC-style Screen, opens its own window, and puts the terminal into raw mode. present() redraws
 * only the cells that differ from what was last drawn or are marked stale. read_key() reads the
 * terminal itself with poll and read and decodes the keys. The destructor undoes all of this in
 * order: the mouse mask, the host's cells and cursor, a full repaint, colour pairs, terminal
 * modes, and unread input handed back to curses.
 */
#include "platform/console/curses_host_backend.h"

#include <curses.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/console/cp437.h"
#include "platform/console/key_decoder.h"
#include "platform/console/mouse_event.h"
#include "platform/console/real_time.h"
#include "platform/console/terminal_colours.h"
#include "platform/console/terminal_keys.h"

namespace tipsmith {
namespace {

// This is how long a single pending byte, such as a lone Esc, waits for more before it is decoded
// as it stands. A longer unfinished sequence waits kSequenceWaitMs instead.
constexpr int kEscWaitMs = 25;
constexpr int kSequenceWaitMs = 100;

// The PC colour number (0-15) of a curses colour; -1 (the terminal's
// default) gives `dflt`. Colours past 15 count by their low three bits.
int pc_colour(int curses_colour, int dflt) {
    // Example: curses colour 9 gives ansi_colour(1) with bit 8 added.
    if (curses_colour < 0) return dflt;
    return ansi_colour(curses_colour & 7, ColourDepth::Eight) | (curses_colour & 8);
}

// Whether the host runs the narrow libncurses: its screen is not the one of
// libncursesw, which this library uses (the libraries version their symbols
// apart), so this library finds no stdscr of its own.
bool narrow_curses_loaded() {
    // RTLD_NOLOAD only finds a library that is already loaded and never loads one; the dlclose
    // drops the reference this lookup took.
    void* narrow = ::dlopen("libncurses.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (narrow == nullptr) return false;
    ::dlclose(narrow);
    return true;
}

}  // namespace

struct CursesHostBackend::State {
    WINDOW* win = nullptr;
    std::vector<cchar_t> host_cells;  // kRows x kCols, as curscr held them
    Screen host;
    int host_cursor_row = 0, host_cursor_col = 0;
    int host_cursor_setting = ERR;  // what curs_set returned first; ERR: not changed yet
    int host_rows = 0, host_cols = 0;
    // These are the terminal modes from before help; the destructor restores them only when
    // have_modes says they were read.
    termios host_modes{};
    bool have_modes = false;

    ColourDepth depth = ColourDepth::Mono;
    std::vector<int> pair_of;    // our pair number -> the host's pair; -1 not looked up
    std::vector<int> allocated;  // pairs alloc_pair gave us

    KeyTable keys;
    // Bytes read from the terminal but not yet decoded into keys. Whatever is left at the end goes
    // back to curses.
    std::string pending;
    Screen model;  // the last screen presented
    // shown is what the window holds now, and stale marks cells to draw regardless of content, so
    // present() can skip unchanged cells.
    Screen shown;
    std::array<std::bitset<kCols>, kRows> stale;
    // Starts at -1 so the first present() always sets the cursor.
    int cursor_shown = -1;
    bool mouse_on = false;
    bool mask_taken = false;
    mmask_t host_mask = 0;  // curses' mouse mask before help took it
    bool resized = false;   // during help: the host hears of it after
    bool gone = false;      // the terminal hung up

    int host_pair(short our_pair);
    void put_cell(int row, int col, Cell cell);
    enum class Input { Bytes, Resized, Nothing };
    // Waits up to timeout_ms (< 0: no limit) for bytes, appended to pending.
    Input wait_input(int timeout_ms);
    int take_key(bool timed_out);
    // Whether the terminal's size differs from the last one seen.
    bool size_changed();
};

int CursesHostBackend::State::host_pair(short our_pair) {
    if (depth == ColourDepth::Mono) return 0;
    int& p = pair_of[static_cast<std::size_t>(our_pair)];
    // A cached answer is reused without asking curses again, including 0 after a failed
    // allocation.
    if (p >= 0) return p;
    PairColours pc =
        our_pair == 0 ? PairColours{COLOR_WHITE, COLOR_BLACK} : pair_colours(our_pair, depth);
    // A pair the host already has is shared and never freed here; only pairs made by alloc_pair go
    // into allocated.
    p = find_pair(pc.fg, pc.bg);
    if (p < 0) {
        p = alloc_pair(pc.fg, pc.bg);
        if (p >= 0)
            allocated.push_back(p);
        else
            p = 0;  // no pair left: the host's default colours
    }
    return p;
}

void CursesHostBackend::State::put_cell(int row, int col, Cell cell) {
    CellStyle st = cell_style(cell.attr, depth);
    attr_t a = A_NORMAL;
    if (st.bold) a |= A_BOLD;
    if (st.blink) a |= A_BLINK;
    if (st.reverse) a |= A_REVERSE;
    if (st.underline) a |= A_UNDERLINE;
    wchar_t text[2] = {static_cast<wchar_t>(cp437::to_unicode(cell.ch)), L'\0'};
    cchar_t cc;
    const int pair = host_pair(st.pair);
    // The pair is passed both as a short and as the int in the last argument, which wide curses
    // reads so pair numbers beyond a short's range survive.
    setcchar(&cc, text, a, static_cast<short>(pair), &pair);
    mvwadd_wch(win, row, col, &cc);
}

bool CursesHostBackend::State::size_changed() {
    winsize ws{};
    // A failed query or a zero-row answer counts as no change. The new size is stored, so each
    // change is reported once.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0) return false;
    if (ws.ws_row == host_rows && ws.ws_col == host_cols) return false;
    host_rows = ws.ws_row;
    host_cols = ws.ws_col;
    return true;
}

CursesHostBackend::State::Input CursesHostBackend::State::wait_input(int timeout_ms) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int n = ::poll(&p, 1, timeout_ms);
    // A signal: the host's SIGWINCH handler, perhaps.
    if (n < 0 && errno == EINTR) return size_changed() ? Input::Resized : Input::Nothing;
    // A timeout, or a poll error other than EINTR, reports nothing.
    if (n <= 0) return Input::Nothing;
    char buf[256];
    const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
    if (got > 0) {
        pending.append(buf, static_cast<std::size_t>(got));
        return Input::Bytes;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Input::Nothing;
    // End of file or a hard read error marks the terminal gone; read_key then answers Esc.
    gone = true;
    return Input::Nothing;
}

int CursesHostBackend::State::take_key(bool timed_out) {
    while (!pending.empty()) {
        DecodedKey d = decode_key(pending, keys, timed_out);
        // An unfinished sequence stays pending until more bytes come or the wait runs out.
        // take_key(true) then lets the decoder settle it.
        if (d.status == DecodedKey::Status::NeedMore) return 0;
        pending.erase(0, d.length);
        // Decoded bytes are removed even when they give no key, and mouse events are dropped while
        // reporting is off.
        if (d.code != 0 && (mouse_on || !mouse_event(d.code))) return d.code;
    }
    return 0;
}

std::unique_ptr<CursesHostBackend> CursesHostBackend::open(std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::unique_ptr<CursesHostBackend>();
    };
    if (stdscr == nullptr || curscr == nullptr) {
        if (narrow_curses_loaded())
            return fail(
                "the program uses the narrow curses library (libncurses), whose screen this "
                "library cannot use: link it with ncursesw (pkg-config ncursesw)");
        return fail("there is no curses screen: call initscr() or newterm() first");
    }
    if (isendwin()) return fail("curses is not active (endwin() was called)");
    // Help's window is drawn at full size at the top left, so the host terminal must be at least
    // that big.
    if (LINES < kRows || COLS < kCols)
        return fail("the screen is " + std::to_string(COLS) + " x " + std::to_string(LINES) +
                    "; help needs at least 80 x 25");

    auto s = std::make_unique<State>();
    s->host_rows = LINES;
    s->host_cols = COLS;
    s->win = newwin(kRows, kCols, 0, 0);
    if (s->win == nullptr) return fail("curses could not make a window for help");
    // Raw input is set only when the modes could be read: no flow control, no CR/NL translation,
    // no line editing, echo or signal keys, and a read returns after one byte.
    s->have_modes = ::tcgetattr(STDIN_FILENO, &s->host_modes) == 0;
    if (s->have_modes) {
        termios raw = s->host_modes;
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    }

    if (has_colors() && COLOR_PAIRS > 0) {
        if (COLORS >= 16)
            s->depth = ColourDepth::Sixteen;
        else if (COLORS >= 8)
            s->depth = ColourDepth::Eight;
    }
    // The table is sized for the sixteen-colour pair count, so any pair number of any depth can
    // index it.
    s->pair_of.assign(static_cast<std::size_t>(pair_count(ColourDepth::Sixteen)), -1);
    s->keys = terminal_key_table();

    // The cursor and cells come from curscr, which holds what the terminal shows rather than what
    // the host has yet to refresh.
    getyx(curscr, s->host_cursor_row, s->host_cursor_col);
    s->host_cells.resize(static_cast<std::size_t>(kRows * kCols));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            cchar_t& cc = s->host_cells[static_cast<std::size_t>(r * kCols + c)];
            mvwin_wch(curscr, r, c, &cc);
            wchar_t text[CCHARW_MAX + 1] = {};
            attr_t attrs = 0;
            short pair_short = 0;
            int pair = 0;
            // Each host cell becomes a PC attribute byte. Its pair's colours are mapped to 0-15
            // (white on black for the terminal defaults), swapped for reverse, given a bright
            // foreground for bold, and bit 128 for blink.
            getcchar(&cc, text, &attrs, &pair_short, &pair);
            int fg = -1, bg = -1;
            extended_pair_content(pair, &fg, &bg);
            int f = pc_colour(fg, 7), b = pc_colour(bg, 0);
            if (attrs & A_REVERSE) std::swap(f, b);
            if (attrs & A_BOLD) f |= 8;
            Cell cell;
            // An empty cell is a blank, and a character with no code page 437 form becomes '?'.
            cell.ch = text[0] == L'\0' ? ' ' : cp437::from_unicode(text[0], '?');
            cell.attr = static_cast<std::uint8_t>((f & 15) | ((b & 7) << 4) |
                                                  ((attrs & A_BLINK) ? 128 : 0));
            s->host.cells[r][c] = cell;
        }
    s->host.cursor_row = std::min(s->host_cursor_row, kRows - 1);
    s->host.cursor_col = std::min(s->host_cursor_col, kCols - 1);
    // Every cell starts stale, so the first present() draws all of them.
    for (auto& row : s->stale) row.set();
    return std::unique_ptr<CursesHostBackend>(new CursesHostBackend(std::move(s)));
}

CursesHostBackend::CursesHostBackend(std::unique_ptr<State> state) : s_(std::move(state)) {}

CursesHostBackend::~CursesHostBackend() {
    State& s = *s_;
    set_mouse(false);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            mvwadd_wch(s.win, r, c, &s.host_cells[static_cast<std::size_t>(r * kCols + c)]);
    // The cursor's visibility is put back only if present() changed it.
    if (s.host_cursor_setting != ERR) curs_set(s.host_cursor_setting);
    leaveok(s.win, FALSE);
    if (s.host_cursor_row < kRows && s.host_cursor_col < kCols)
        wmove(s.win, s.host_cursor_row, s.host_cursor_col);
    // Painted from a cleared terminal, as the host's own screen was at its
    // first refresh: cells the host never wrote keep the terminal's default
    // colours instead of taking pair 0's.
    clearok(curscr, TRUE);
    wnoutrefresh(s.win);
    doupdate();
    delwin(s.win);
    for (int p : s.allocated) free_pair(p);
    if (s.have_modes) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &s.host_modes);
    // Keys typed after the one that ended help belong to the host.
    for (auto it = s.pending.rbegin(); it != s.pending.rend(); ++it)
        ungetch(static_cast<unsigned char>(*it));
    // Pushed last, the resize is the first thing the host reads, before the returned keys.
    if (s.resized) ungetch(KEY_RESIZE);
}

const Screen& CursesHostBackend::host_screen() const {
    return s_->host;
}

void CursesHostBackend::present(const Screen& screen) {
    State& s = *s_;
    // model is kept so a resize can draw the same screen again.
    s.model = screen;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (s.stale[r][c] || screen.cells[r][c] != s.shown.cells[r][c]) {
                s.put_cell(r, c, screen.cells[r][c]);
                s.shown.cells[r][c] = screen.cells[r][c];
                s.stale[r][c] = false;
            }
    const int want = screen.cursor_visible ? 1 : 0;
    if (want != s.cursor_shown) {
        const int before = curs_set(want);
        // The first curs_set result is the host's own setting, which the destructor restores.
        if (s.host_cursor_setting == ERR) s.host_cursor_setting = before;
        s.cursor_shown = want;
    }
    // When the cursor is hidden curses may leave it wherever drawing ends; when shown, it is moved
    // to the model's cursor.
    leaveok(s.win, want ? FALSE : TRUE);
    if (want) wmove(s.win, screen.cursor_row, screen.cursor_col);
    wnoutrefresh(s.win);
    doupdate();
}

int CursesHostBackend::read_key(int timeout_ms) {
    State& s = *s_;
    // The deadline is in steady-clock milliseconds, or -1 for no limit. A zero timeout sets it to
    // now, so the loop polls once and returns 0 if nothing is there.
    const long long deadline = timeout_ms < 0 ? -1 : steady_ms() + timeout_ms;
    for (;;) {
        // A terminal that hung up answers Esc to every wait, so help ends
        // and the host gets control back.
        if (s.gone) return 27;
        if (int k = s.take_key(false); k != 0) return k;
        int wait;
        // A partial sequence gets a short wait of its own, whatever the caller's deadline.
        if (!s.pending.empty())
            wait = s.pending.size() == 1 ? kEscWaitMs : kSequenceWaitMs;
        else if (deadline < 0)
            wait = -1;
        else
            wait = static_cast<int>(std::max(0LL, deadline - steady_ms()));
        // The start time is noted so a wait cut short by a signal can be told apart from one that
        // ran out.
        const long long waited_from = steady_ms();
        switch (s.wait_input(wait)) {
            case State::Input::Resized:
                // Help goes on; what the terminal shows now is drawn again whole.
                s.resized = true;
                for (auto& row : s.stale) row.set();
                clearok(curscr, TRUE);
                // A copy is passed because present() assigns its argument to model.
                present(Screen(s.model));
                break;
            case State::Input::Bytes:
                break;
            case State::Input::Nothing:
                if (!s.pending.empty()) {
                    // The wait ended early, so it waits again before treating the pending bytes as
                    // complete.
                    if (steady_ms() - waited_from < wait) break;
                    if (int k = s.take_key(true); k != 0) return k;
                } else if (deadline >= 0 && steady_ms() >= deadline) {
                    return 0;
                }
                break;
        }
    }
}

void CursesHostBackend::flush_input() {
    // Drops bytes already read as well as those the terminal still holds.
    s_->pending.clear();
    ::tcflush(STDIN_FILENO, TCIFLUSH);
}

void CursesHostBackend::tone(double /*hz*/, double ticks) {
    // The frequency is not used; only the duration counts.
    beep();
    sleep_ms(tone_ms(ticks));
}

void CursesHostBackend::sleep_ms(int ms) {
    sleep_whole_ms(ms);
}

long long CursesHostBackend::now_ms() {
    return steady_ms();
}

bool CursesHostBackend::set_mouse(bool on) {
    State& s = *s_;
    if (on) {
        // Without a kmous capability there are no mouse reports. tigetstr gives null when the
        // capability is absent and (char*)-1 when the name is not a string capability.
        const char* kmous = tigetstr(const_cast<char*>("kmous"));
        if (kmous == nullptr || kmous == reinterpret_cast<char*>(-1) || *kmous == '\0')
            return false;
        mmask_t before = 0;
        const mmask_t got = mousemask(
            BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED, &before);
        // The host's mask is saved only the first time, so a second call does not store help's own
        // mask as the host's.
        if (!s.mask_taken) {
            s.host_mask = before;
            s.mask_taken = true;
        }
        // Reporting counts as on only when curses granted some of the events asked for.
        s.mouse_on = got != 0;
    } else if (s.mask_taken) {
        // Turning off without having taken the mask does nothing; otherwise the host's mask is put
        // back.
        mousemask(s.host_mask, nullptr);
        s.mask_taken = false;
        s.mouse_on = false;
    }
    return s.mouse_on;
}

bool CursesHostBackend::is_colour() const {
    return s_->depth != ColourDepth::Mono;
}

}  // namespace tipsmith
