/*
 * Keeps a model of the screen (cells, cursor and one saved copy) and a colour set, draws into the
 * model with clipping, and hands it to the backend only when the program waits: at a timed key
 * read, a look at the keyboard or a pause. While the device is the printer, say() sends its text
 * to the printer instead, and a printer failure sets a flag before it throws. Keys come from the
 * type-ahead queue first and only then from the backend. wait_key runs bound procedures with the
 * context stored by set_context. Mouse reporting is counted, so nested users share one switch.
 */
#include "platform/console/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/console/cp437.h"
#include "platform/console/mouse_event.h"
#include "platform/system_error.h"

namespace tipsmith {

Console::Console(Backend& backend) : backend_(backend) {
    // Every cell starts as a blank in the standard colour. The saved slot starts as the same blank
    // screen, so restore_screen before any save_screen blanks the screen.
    for (auto& row : screen_.cells) row.fill(Cell{' ', colours_.standard()});
    saved_ = screen_;
}

std::string Console::SETCOLOR() {
    return colour_spec(colours_);
}

std::string Console::SETCOLOR(std::string_view spec) {
    // The old spec is taken before the change, so the caller can pass it back to SETCOLOR to undo
    // it.
    std::string old = colour_spec(colours_);
    colours_ = apply_colour_spec(colours_, spec);
    return old;
}

void Console::put_text(int row, int col, std::string_view text, std::uint8_t attr) {
    // An off-screen row writes nothing. Columns left of 0 are skipped and the rest is cut at the
    // width, so col -2 with "abcd" puts "cd" at columns 0 and 1. The cursor is not moved here.
    if (row < 0 || row >= kRows) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int c = col + static_cast<int>(i);
        if (c < 0) continue;
        if (c >= kCols) break;
        screen_.cells[row][c] = Cell{static_cast<std::uint8_t>(text[i]), attr};
    }
}

void Console::say(int row, int col, std::string_view text) {
    say(row, col, text, colours_.standard());
}

std::string_view Console::as_cp437(std::string_view text, std::string& buffer) const {
    // The view returned is either `text` itself or points into `buffer`, so the buffer must
    // outlive its use. The column limit is the byte count, which a UTF-8 text never exceeds in
    // characters.
    if (!text_utf8_) return text;
    buffer.clear();
    cp437::append_from_utf8(text, text.size(), buffer);
    return buffer;
}

void Console::say(int row, int col, std::string_view given, std::uint8_t attr) {
    std::string converted;
    const std::string_view text = as_cp437(given, converted);
    // While printing, the screen and cursor are left as they are. A failed write sets
    // printer_failed before the throw, so the flag is still set after the exception is caught.
    if (device_printer_) {
        if (!printer_.say(row, col, text)) {
            printer_failed_ = true;
            throw SystemError(ErrorClass::Print, printer_.failure());
        }
        return;
    }
    put_text(row, col, text, attr);
    // The cursor goes just after the text and is clamped into the last column when the text
    // reaches the edge.
    set_cursor_pos(row, col + static_cast<int>(text.size()));
}

void Console::eject() {
    // This runs whatever the device is, unlike say().
    if (!printer_.eject()) {
        printer_failed_ = true;
        throw SystemError(ErrorClass::Print, printer_.failure());
    }
}

void Console::say_picture(int row, int col, double value, std::string_view picture) {
    // Digits fill the picture's 9s from the right; a comma shows only between digits.
    long long n = std::llround(std::fabs(value));
    std::string digits = std::to_string(n);
    if (value < 0) digits.insert(digits.begin(), '-');
    std::string out(picture.size(), ' ');
    int d = static_cast<int>(digits.size()) - 1;
    bool overflow = false;
    // Worked example: 12345 in "99,999" fills 5, 4 and 3 from the right; the comma still has 2 to
    // its left, so it stays; then 2 and 1 give "12,345". 123 leaves the comma and the left 9s
    // blank: "   123". A comma whose next character to the left is the sign also becomes a blank.
    for (int i = static_cast<int>(picture.size()) - 1; i >= 0; --i) {
        char p = picture[i];
        if (p == '9' || p == '#') {
            if (d >= 0) out[i] = digits[d--];
        } else if (p == ',') {
            out[i] = d >= 0 && digits[d] != '-' ? ',' : ' ';
        } else {
            out[i] = p;
        }
    }
    // Digits left over mean the picture is too narrow, so 1234567 in "99,999" shows as "******".
    if (d >= 0) overflow = true;
    if (overflow) out.assign(picture.size(), '*');
    // The result goes through say(), so it follows the printer device and uses the standard
    // colour.
    say(row, col, out);
}

void Console::clear_eol(int row, int col) {
    // On the printer nothing happens, and the cursor does not move either.
    if (device_printer_) return;
    if (row >= 0 && row < kRows)
        for (int c = std::max(col, 0); c < kCols; ++c)
            screen_.cells[row][c] = Cell{' ', colours_.standard()};
    set_cursor_pos(row, col);
}

void Console::set_cursor_pos(int row, int col) {
    // The cursor always lands on screen, so a column past the edge ends up in the last column.
    screen_.cursor_row = std::clamp(row, 0, kRows - 1);
    screen_.cursor_col = std::clamp(col, 0, kCols - 1);
}

void Console::clear_screen() {
    for (auto& row : screen_.cells) row.fill(Cell{' ', colours_.standard()});
    set_cursor_pos(0, 0);
}

void Console::clear_rect(int top, int left, int bottom, int right) {
    // The rectangle is clipped to the screen. An inverted rectangle blanks nothing but still moves
    // the cursor to its clamped top-left.
    top = std::max(top, 0), left = std::max(left, 0);
    bottom = std::min(bottom, kRows - 1), right = std::min(right, kCols - 1);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) screen_.cells[r][c] = Cell{' ', colours_.standard()};
    set_cursor_pos(top, left);
}

void Console::box(int top, int left, int bottom, int right, std::string_view given) {
    std::string converted;
    const std::string_view frame = as_cp437(given, converted);
    // With fewer than eight frame characters, or an inverted rectangle, nothing is drawn and the
    // cursor stays where it is.
    if (frame.size() < 8 || top > bottom || left > right) return;
    auto ch = [&](int i) { return static_cast<std::uint8_t>(frame[i]); };
    std::uint8_t a = colours_.standard();
    auto put = [&](int r, int c, std::uint8_t glyph) {
        if (Screen::inside(r, c)) screen_.cells[r][c] = Cell{glyph, a};
    };
    // The fill, row by row within the screen.
    const int fill_from = std::max(left + 1, 0), fill_to = std::min(right - 1, kCols - 1);
    // Edges are drawn first and corners last, so a one-row or one-column box still gets its
    // corners. On a single row the bottom edge overwrites the top edge. put skips cells that are
    // off the screen.
    for (int c = left + 1; c < right; ++c) {
        put(top, c, ch(1));
        put(bottom, c, ch(5));
    }
    for (int r = top + 1; r < bottom; ++r) {
        put(r, left, ch(7));
        put(r, right, ch(3));
        if (frame.size() >= 9 && r >= 0 && r < kRows && fill_from <= fill_to)
            std::fill(&screen_.cells[r][fill_from], &screen_.cells[r][fill_to] + 1, Cell{ch(8), a});
    }
    put(top, left, ch(0));
    put(top, right, ch(2));
    put(bottom, right, ch(4));
    put(bottom, left, ch(6));
    // The cursor ends inside the frame, clamped to the screen.
    set_cursor_pos(top + 1, left + 1);
}

void Console::newline() {
    // At the last row the whole screen scrolls up one line, and the new bottom row is blank in the
    // standard colour.
    if (screen_.cursor_row >= kRows - 1) {
        scroll_rect(0, 0, kRows - 1, kCols - 1, 1);
        screen_.cursor_row = kRows - 1;
    } else {
        ++screen_.cursor_row;
    }
    screen_.cursor_col = 0;
}

void Console::out(std::string_view given) {
    std::string converted;
    const std::string_view text = as_cp437(given, converted);
    // An attached printer gets the text as a stream, and the text is drawn on the screen as well.
    // With no printer attached nothing is printed.
    if (device_printer_ && printer_.attached() && !printer_.stream(text)) {
        printer_failed_ = true;
        throw SystemError(ErrorClass::Print, printer_.failure());
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A "\r\n" pair counts as one line end, and a lone '\r' also starts a new row. So "a\r\nb"
        // and "a\rb" both put b at the start of the next row.
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            newline();
        } else if (c == '\n') {
            newline();
        } else {
            // This guards a cursor column at or past the width. set_cursor_pos never leaves one
            // there, but a direct write through screen() could.
            if (screen_.cursor_col >= kCols) newline();
            screen_.cells[screen_.cursor_row][screen_.cursor_col] =
                Cell{static_cast<std::uint8_t>(c), colours_.standard()};
            // Writing the last column wraps at once, so the cursor never rests past the edge.
            if (++screen_.cursor_col >= kCols) newline();
        }
    }
}

std::string Console::SAVESCREEN(int top, int left, int bottom, int right) const {
    top = std::max(top, 0), left = std::max(left, 0);
    bottom = std::min(bottom, kRows - 1), right = std::min(right, kCols - 1);
    std::string out;
    if (top > bottom || left > right) return out;
    static_assert(sizeof(Cell) == 2, "a cell is its character and its attribute byte");
    const auto width = static_cast<std::size_t>(right - left + 1);
    // Each cell takes two bytes, character then attribute, row by row, so rows 0-1 by columns 0-9
    // give 40 bytes.
    out.reserve((bottom - top + 1) * width * 2);
    for (int r = top; r <= bottom; ++r)
        out.append(reinterpret_cast<const char*>(&screen_.cells[r][left]), width * 2);
    return out;
}

void Console::RESTSCREEN(int top, int left, int bottom, int right, std::string_view cells) {
    top = std::max(top, 0), left = std::max(left, 0);
    bottom = std::min(bottom, kRows - 1), right = std::min(right, kCols - 1);
    std::size_t i = 0;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            // A short string restores as many whole cells as it holds and leaves the rest
            // unchanged. Extra bytes are ignored.
            if (i + 2 > cells.size()) return;
            screen_.cells[r][c] =
                Cell{static_cast<std::uint8_t>(cells[i]), static_cast<std::uint8_t>(cells[i + 1])};
            i += 2;
        }
}

void Console::save_screen() {
    saved_ = screen_;
}

void Console::restore_screen() {
    // Only the cells come back; the cursor position and visibility stay as they are now.
    int row = screen_.cursor_row, col = screen_.cursor_col;
    bool vis = screen_.cursor_visible;
    screen_ = saved_;
    screen_.cursor_row = row, screen_.cursor_col = col, screen_.cursor_visible = vis;
}

void Console::recolour(int top, int left, int bottom, int right, std::uint8_t attr) {
    top = std::max(top, 0), left = std::max(left, 0);
    bottom = std::min(bottom, kRows - 1), right = std::min(right, kCols - 1);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) screen_.cells[r][c].attr = attr;
}

void Console::scroll_rect(int top, int left, int bottom, int right, int lines) {
    top = std::max(top, 0), left = std::max(left, 0);
    bottom = std::min(bottom, kRows - 1), right = std::min(right, kCols - 1);
    if (top > bottom || left > right) return;
    const Cell blank{' ', colours_.standard()};
    int height = bottom - top + 1;
    auto blank_row = [&](int r) {
        for (int c = left; c <= right; ++c) screen_.cells[r][c] = blank;
    };
    // When nothing would move (a zero count, a single row, or a shift of the whole height or
    // more), the rectangle is blanked and the backend is not told of a scroll.
    if (lines == 0 || height == 1 || std::abs(lines) >= height) {
        for (int r = top; r <= bottom; ++r) blank_row(r);
        return;
    }
    backend_.note_scroll(top, left, bottom, right, lines);
    auto copy_row = [&](int to, int from) {
        std::copy(screen_.cells[from].begin() + left, screen_.cells[from].begin() + right + 1,
                  screen_.cells[to].begin() + left);
    };
    if (lines > 0) {
        for (int r = top; r + lines <= bottom; ++r) copy_row(r, r + lines);
        for (int r = bottom - lines + 1; r <= bottom; ++r) blank_row(r);
    } else {
        int n = -lines;
        // Downward copies run bottom to top for the same reason. Rows 5-9 with lines -2 copy rows
        // 5-7 into 7-9, then blank rows 5-6.
        for (int r = bottom; r - n >= top; --r) copy_row(r, r - n);
        for (int r = top; r < top + n; ++r) blank_row(r);
    }
}

void Console::set_cursor_setting(bool on) {
    cursor_setting_ = on;
    // This changes the model now; the terminal sees it at the next present().
    screen_.cursor_visible = on;
}

void Console::store_cursor_setting(bool on) {
    cursor_setting_ = on;
}

void Console::present() {
    backend_.present(screen_);
}

int Console::next_key(int timeout_ms) {
    if (!typeahead_.empty()) {
        int k = typeahead_.front();
        typeahead_.pop_front();
        return k;
    }
    // Only a real wait presents the screen; a zero-timeout poll leaves the display as it was last
    // shown.
    if (timeout_ms != 0) present();
    return backend_.read_key(timeout_ms);
}

int Console::INKEY() {
    int k = next_key(0);
    // A 0 means no key, and LASTKEY keeps the key before it.
    if (k != 0) last_key_ = k;
    return k;
}

int Console::INKEY(double seconds) {
    // Zero or less waits without limit, and 1.5 seconds becomes 1500 ms. A value such as 0.0005
    // truncates to 0 ms, so the call only looks.
    int k = next_key(seconds <= 0 ? -1 : static_cast<int>(seconds * 1000));
    if (k != 0) last_key_ = k;
    return k;
}

int Console::NEXTKEY() {
    if (typeahead_.empty()) {
        present();  // the screen is shown whenever the keyboard is looked at
        int k = backend_.read_key(0);
        if (k == 0) return 0;
        // The key found is queued, so the next INKEY or wait_key returns that same key.
        typeahead_.push_back(k);
    }
    return typeahead_.front();
}

void Console::KEYBOARD(std::string_view text) {
    clear_typeahead();
    // Each byte is taken unsigned, so characters from 128 up queue as 128-255, never as negative
    // values.
    for (unsigned char c : text) typeahead_.push_back(c);
}

void Console::clear_typeahead() {
    typeahead_.clear();
    backend_.flush_input();
}

int Console::wait_key() {
    for (;;) {
        int k = next_key(-1);
        // LASTKEY records every key, bound ones included, even though a bound key is never
        // returned.
        last_key_ = k;
        auto it = bindings_.find(k);
        if (it == bindings_.end() || !it->second) return k;
        KeyProc proc = it->second;  // the procedure may rebind keys
        proc(ctx_proc_, ctx_line_, ctx_var_);
    }
}

void Console::SET_KEY(int key, KeyProc proc) {
    if (proc)
        bindings_[key] = std::move(proc);
    else
        bindings_.erase(key);
}

Console::KeyProc Console::bound(int key) const {
    auto it = bindings_.find(key);
    return it == bindings_.end() ? KeyProc{} : it->second;
}

void Console::set_context(std::string proc, int line, std::string var) {
    ctx_proc_ = std::move(proc);
    ctx_line_ = line;
    ctx_var_ = std::move(var);
}

void Console::begin_mouse() {
    // Only the first user turns reporting on, and the backend's answer is remembered.
    if (mouse_users_++ == 0) mouse_reporting_ = backend_.set_mouse(true);
}

void Console::end_mouse() {
    // An unmatched end at zero is ignored. Only the last end turns reporting off, and it calls the
    // backend only if reporting was on.
    if (mouse_users_ == 0 || --mouse_users_ > 0) return;
    if (mouse_reporting_) backend_.set_mouse(false);
    mouse_reporting_ = false;
    // Mouse events already queued are dropped, so no later read sees one while reporting is off.
    std::erase_if(typeahead_, [](int k) { return mouse_event(k).has_value(); });
}

void Console::TONE(double hz, double ticks) {
    backend_.tone(hz, ticks);
}

void Console::pause_ms(int ms) {
    // The screen is presented first so it is visible throughout the pause.
    present();
    backend_.sleep_ms(ms);
}

}  // namespace tipsmith
