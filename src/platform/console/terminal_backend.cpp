#include "platform/console/terminal_backend.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

#include "platform/console/cp437.h"
#include "platform/console/mouse_event.h"
#include "platform/console/real_time.h"
#include "platform/console/terminal_keys.h"
#include "platform/system_error.h"

namespace tipsmith {
namespace {

// A scroll of whole rows costs a few control sequences (about 30 bytes)
// where redrawing costs a few bytes per cell: it pays when it saves more
// cells than this.
constexpr int kScrollCostInCells = 16;
// More scrolls than this between two presents: the region is new, repaint it.
constexpr std::size_t kMaxPendingScrolls = kRows;

std::vector<std::string> wrap_words(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string* error) {
    return open(TerminalOptions{}, error);
}

std::unique_ptr<TerminalBackend> TerminalBackend::open(const TerminalOptions& options,
                                                       std::string* error) {
    auto session = TerminalSession::open(options, error);
    if (!session) return nullptr;
    return std::unique_ptr<TerminalBackend>(new TerminalBackend(std::move(session)));
}

TerminalBackend::TerminalBackend(std::unique_ptr<TerminalSession> session)
    : session_(std::move(session)) {
    set_up_colours();
    keys_ = terminal_key_table();
    forget_shown();
    too_small_ = LINES < kRows || COLS < kCols;
}

TerminalBackend::~TerminalBackend() = default;

void TerminalBackend::set_up_colours() {
    depth_ = ColourDepth::Mono;
    if (!has_colors() || start_color() != OK) return;
    if (COLORS >= 16 && COLOR_PAIRS >= pair_count(ColourDepth::Sixteen))
        depth_ = ColourDepth::Sixteen;
    else if (COLORS >= 8 && COLOR_PAIRS >= pair_count(ColourDepth::Eight))
        depth_ = ColourDepth::Eight;
    else
        return;
    if (depth_ == ColourDepth::Sixteen)
        // Blanks in the terminal's default colours need no painting on
        // terminals without back-colour erase (tmux, screen); no cell of
        // ours uses them.
        use_default_colors();
    else
        // Pair 0 is painted white on black, whatever the terminal's own default is.
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int p = 1; p < pair_count(depth_); ++p) {
        PairColours pc = pair_colours(p, depth_);
        init_pair(static_cast<short>(p), pc.fg, pc.bg);
    }
}

void TerminalBackend::put_cell(int row, int col, Cell cell) {
    CellStyle st = cell_style(cell.attr, depth_);
    attr_t a = A_NORMAL;
    if (st.bold) a |= A_BOLD;
    if (st.blink) a |= A_BLINK;
    if (st.reverse) a |= A_REVERSE;
    if (st.underline) a |= A_UNDERLINE;
    wchar_t text[2] = {static_cast<wchar_t>(cp437::to_unicode(cell.ch)), L'\0'};
    cchar_t cc;
    setcchar(&cc, text, a, st.pair, nullptr);
    // The bottom right cell reports ERR (the cursor cannot move past it) but is set.
    mvwadd_wch(stdscr, row, col, &cc);
}

void TerminalBackend::present(const Screen& screen) {
    model_ = screen;
    have_model_ = true;
    if (!session_->active()) return;
    if (too_small_) {
        if (!message_shown_) show_size_message();
        return;
    }
    apply_scrolls(screen);
    for (int r = 0; r < kRows; ++r) draw_row(r, screen);
    place_cursor(screen);
    update();
}

void TerminalBackend::update() {
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalBackend::place_cursor(const Screen& screen) {
    int want = screen.cursor_visible ? 1 : 0;
    if (want != cursor_shown_) {
        curs_set(want);
        cursor_shown_ = want;
    }
    // A hidden cursor may stay wherever the last output left it.
    leaveok(stdscr, want ? FALSE : TRUE);
    if (want) wmove(stdscr, screen.cursor_row, screen.cursor_col);
}

void TerminalBackend::note_scroll(int top, int left, int bottom, int right, int lines) {
    if (!session_->active() || too_small_) return;
    if (scrolls_.size() >= kMaxPendingScrolls) return;
    scrolls_.push_back({top, left, bottom, right, lines});
}

// A terminal scrolls whole rows. Scrolling rows top..bottom moves the cells
// beside the rectangle too; it pays when fewer of those have to be put back
// than cells inside would have to be redrawn without it.
bool TerminalBackend::full_width_scroll_pays(const Scroll& s) const {
    auto same = [&](int r1, int r2, int c) {
        return !stale_[r1][c] && !stale_[r2][c] && shown_.cells[r1][c] == shown_.cells[r2][c];
    };
    int inner = 0, outer = 0;
    for (int r = s.top; r <= s.bottom; ++r) {
        int from = r + s.lines;
        bool exposed = from < s.top || from > s.bottom;
        for (int c = 0; c < kCols; ++c) {
            bool inside = c >= s.left && c <= s.right;
            if (exposed) {
                if (!inside) ++outer;
            } else if (!same(r, from, c)) {
                ++(inside ? inner : outer);
            }
        }
    }
    return outer + kScrollCostInCells < inner;
}

// Whether most rows the scroll moves arrive whole, beside the rectangle too:
// then curses finds the scroll by itself when it compares the rows, at no
// extra cost.
bool TerminalBackend::curses_sees(const Scroll& s, const Screen& target) const {
    int moved = 0, whole = 0;
    for (int r = s.top; r <= s.bottom; ++r) {
        int from = r + s.lines;
        if (from < s.top || from > s.bottom) continue;
        ++moved;
        if (stale_[from].none() && target.cells[r] == shown_.cells[from]) ++whole;
    }
    return whole * 2 >= moved;
}

// Scrolls what the terminal shows, so that curses sees rows that moved whole
// and uses the terminal's scroll. Rows the scrolls bring in get their new
// contents at once (saving the clearing of them); the cells that differ
// elsewhere are drawn afterwards.
void TerminalBackend::apply_scrolls(const Screen& target) {
    if (scrolls_.size() == 1 && curses_sees(scrolls_.front(), target)) {
        scrolls_.clear();
        return;
    }
    bool moved = false;
    std::array<bool, kRows> exposed{};
    for (const Scroll& s : scrolls_) {
        if (!full_width_scroll_pays(s)) continue;
        wsetscrreg(stdscr, s.top, s.bottom);
        scrollok(stdscr, TRUE);
        wscrl(stdscr, s.lines);
        scrollok(stdscr, FALSE);
        wsetscrreg(stdscr, 0, LINES - 1);
        const Screen before = shown_;
        const auto stale_before = stale_;
        const std::array<bool, kRows> was_exposed = exposed;
        for (int r = s.top; r <= s.bottom; ++r) {
            int from = r + s.lines;
            bool in = from >= s.top && from <= s.bottom;
            if (in) {
                shown_.cells[r] = before.cells[from];
                stale_[r] = stale_before[from];
            } else {
                stale_[r].set();  // the window's background
            }
            exposed[r] = !in || was_exposed[from];
        }
        moved = true;
    }
    scrolls_.clear();
    if (!moved) return;
    for (int r = 0; r < kRows; ++r)
        if (exposed[r]) draw_row(r, target);
    update();
}

void TerminalBackend::draw_row(int row, const Screen& target) {
    for (int c = 0; c < kCols; ++c)
        if (stale_[row][c] || target.cells[row][c] != shown_.cells[row][c]) {
            put_cell(row, c, target.cells[row][c]);
            shown_.cells[row][c] = target.cells[row][c];
            stale_[row][c] = false;
        }
}

void TerminalBackend::forget_shown() {
    for (auto& row : stale_) row.set();
}

void TerminalBackend::show_size_message() {
    werase(stdscr);
    std::ostringstream text;
    text << "This terminal is " << COLS << " x " << LINES
         << ". It needs to be at least 80 x 25: please make the window larger,"
            " or press q to leave.";
    auto lines = wrap_words(text.str(), std::max(COLS - 2, 10));
    int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < LINES; ++i) {
        int col = std::max(0, (COLS - static_cast<int>(lines[i].size())) / 2);
        mvwaddnstr(stdscr, top + static_cast<int>(i), col, lines[i].c_str(), COLS - col);
    }
    curs_set(0);
    cursor_shown_ = 0;
    leaveok(stdscr, TRUE);
    update();
    message_shown_ = true;
}

void TerminalBackend::on_resize() {
    // curses has resized its windows already; what the terminal shows after a
    // resize is anyone's guess, so everything is drawn again.
    too_small_ = LINES < kRows || COLS < kCols;
    message_shown_ = false;
    scrolls_.clear();
    werase(stdscr);
    forget_shown();
    clearok(curscr, TRUE);
    if (too_small_)
        show_size_message();
    else if (have_model_)
        present(model_);
    else
        update();
}

TerminalBackend::Input TerminalBackend::wait_input(int timeout_ms) {
    pollfd fds[2] = {{session_->input_fd(), POLLIN, 0}, {session_->resize_fd(), POLLIN, 0}};
    int n = ::poll(fds, session_->resize_fd() >= 0 ? 2 : 1, timeout_ms);
    if (n <= 0) return Input::Nothing;  // time out, or a signal: the caller looks again
    if (fds[1].revents & POLLIN) {
        if (session_->take_resize()) return Input::Resized;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        char buf[256];
        ssize_t got = ::read(session_->input_fd(), buf, sizeof buf);
        if (got > 0) {
            pending_.append(buf, static_cast<std::size_t>(got));
            return Input::Bytes;
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Input::Nothing;
        // The terminal is gone (hung up without SIGHUP reaching us): nobody
        // can answer a key wait any more, so the program ends.
        session_->restore();
        throw ProgramExit{1};
    }
    return Input::Nothing;
}

void TerminalBackend::resize_to_terminal() {
    winsize ws{};
    if (::ioctl(session_->output_fd(), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    on_resize();
}

int TerminalBackend::take_key(bool timed_out) {
    while (!pending_.empty()) {
        DecodedKey d = decode_key(pending_, keys_, timed_out);
        if (d.status == DecodedKey::Status::NeedMore) return 0;
        pending_.erase(0, d.length);
        // Keys typed while the screen cannot be shown are not acted on
        // blind, except the ones that leave: q, Esc and Ctrl-C.
        if (d.code != 0 && too_small_ &&
            (d.code == 'q' || d.code == 'Q' || d.code == 27 || d.code == 3)) {
            session_->restore();
            throw ProgramExit{d.code == 3 ? 130 : 0};
        }
        if (d.code != 0 && !too_small_ && (mouse_on_ || !mouse_event(d.code))) return d.code;
    }
    return 0;
}

bool TerminalBackend::set_mouse(bool on) {
    mouse_on_ = session_->set_mouse(on);
    return mouse_on_;
}

int TerminalBackend::read_key(int timeout_ms) {
    if (!session_->active()) return 0;
    const long long deadline = timeout_ms < 0 ? -1 : steady_ms() + timeout_ms;
    for (;;) {
        if (int k = take_key(false); k != 0) return k;
        int wait;
        if (!pending_.empty()) {
            // The start of a sequence: wait a little for the rest.
            wait = pending_.size() == 1 ? kEscWaitMs : kSequenceWaitMs;
        } else if (deadline < 0) {
            wait = -1;
        } else {
            wait = static_cast<int>(std::max(0LL, deadline - steady_ms()));
        }
        const long long waited_from = steady_ms();
        switch (wait_input(wait)) {
            case Input::Resized:
                resize_to_terminal();
                break;
            case Input::Bytes:
                break;
            case Input::Nothing:
                if (!pending_.empty()) {
                    // Only a wait that ran its full time ends a sequence.
                    if (steady_ms() - waited_from < wait) break;
                    if (int k = take_key(true); k != 0) return k;
                } else if (deadline >= 0 && steady_ms() >= deadline) {
                    return 0;
                }
                break;
        }
    }
}

void TerminalBackend::flush_input() {
    pending_.clear();
    if (session_->active()) flushinp();
}

void TerminalBackend::tone(double /*hz*/, double ticks) {
    if (!session_->active()) return;
    beep();
    // The tone lasts its duration, so that tones in a row stay apart.
    sleep_ms(tone_ms(ticks));
}

void TerminalBackend::sleep_ms(int ms) {
    sleep_whole_ms(ms);
}

long long TerminalBackend::now_ms() {
    return steady_ms();
}

}  // namespace tipsmith
