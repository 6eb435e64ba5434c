#pragma once
// The text console every screen draws on. All drawing goes into the screen
// model; the backend presents it whenever the program waits (for a key or a
// pause), so tests and a real terminal see the same cells.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/console/backend.h"
#include "platform/console/colour_spec.h"
#include "platform/console/keys.h"
#include "platform/console/printer.h"
#include "platform/console/screen.h"

namespace tipsmith {

class Console {
  public:
    explicit Console(Backend& backend);

    Backend& backend() { return backend_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    // Colours. SETCOLOR returns the colours in force as a spec that restores
    // them, then applies `spec`.
    std::string SETCOLOR();
    std::string SETCOLOR(std::string_view spec);
    const ColourSet& colours() const { return colours_; }
    std::uint8_t standard_attr() const { return colours_.standard(); }
    bool ISCOLOR() const { return backend_.is_colour(); }

    // Text given to say(), box() and out() is code page 437 bytes, one byte a
    // cell. A host that writes UTF-8 turns text_utf8 on: each character then
    // becomes the code page 437 byte whose glyph it is, and a character the
    // code page lacks, or a byte that is not UTF-8, becomes "?". What the
    // console gives back (cells, SAVESCREEN, input fields) stays code page
    // 437. Help turns it off while it is shown (Cp437TextScope).
    bool text_utf8() const { return text_utf8_; }
    void set_text_utf8(bool on) { text_utf8_ = on; }

    // Positioned output in the standard colour; the cursor ends after the text.
    // Text past column 79 is cut. Goes to the printer while the device is the printer.
    void say(int row, int col, std::string_view text);
    void say(int row, int col, std::string_view text, std::uint8_t attr);
    // A number through a picture ("99,999": comma-grouped, width 6).
    void say_picture(int row, int col, double value, std::string_view picture);
    // "@ row, col": blank from col to the end of the row, cursor placed there.
    void clear_eol(int row, int col);
    void set_cursor_pos(int row, int col);
    void clear_screen();
    // Blank a rectangle in the standard colour.
    void clear_rect(int top, int left, int bottom, int right);
    // A frame from eight characters (top left, top, top right, right, bottom
    // right, bottom, bottom left, left); a ninth fills the inside.
    void box(int top, int left, int bottom, int right, std::string_view frame);
    // Stream output at the cursor ('?'): "\r\n" ends a row, the screen scrolls at the bottom.
    void out(std::string_view text);
    void newline();
    int ROW() const { return screen_.cursor_row; }
    int COL() const { return screen_.cursor_col; }

    // Cell strings of a rectangle, clipped to the screen. RESTSCREEN takes the
    // string's cells in order for the clipped rectangle. The cursor stays.
    std::string SAVESCREEN(int top = 0, int left = 0, int bottom = kRows - 1,
                           int right = kCols - 1) const;
    void RESTSCREEN(int top, int left, int bottom, int right, std::string_view cells);
    // The unnamed whole-screen slot.
    void save_screen();
    void restore_screen();

    // Direct recolouring and scrolling used by the primitives.
    void recolour(int top, int left, int bottom, int right, std::uint8_t attr);
    void scroll_rect(int top, int left, int bottom, int right, int lines);

    // The cursor setting (shown or hidden).
    bool cursor_setting() const { return cursor_setting_; }
    void set_cursor_setting(bool on);    // applies at once
    void store_cursor_setting(bool on);  // applies at the next show/hide (CURSON)

    // Keys. INKEY(n) waits up to n seconds (0: no limit) and returns a key or 0;
    // INKEY() only looks.
    int INKEY();
    int INKEY(double seconds);
    int LASTKEY() const { return last_key_; }
    // The next key without taking it from the type-ahead; 0 when none is
    // waiting. Presents the screen when it has to look at the keyboard.
    int NEXTKEY();
    // Discards the type-ahead, then queues the characters as keys.
    void KEYBOARD(std::string_view text);
    void clear_typeahead();
    // Waits without a time limit for a key; bound keys call their procedure and
    // the wait goes on (as in a read or a pick list, never in INKEY).
    int wait_key();

    // Key bindings: F1 is bound to HELP with the calling procedure, line and
    // active input variable.
    using KeyProc = std::function<void(const std::string& proc, int line, const std::string& var)>;
    void SET_KEY(int key, KeyProc proc);  // an empty proc unbinds
    KeyProc bound(int key) const;
    void set_context(std::string proc, int line, std::string var);
    const std::string& context_proc() const { return ctx_proc_; }
    int context_line() const { return ctx_line_; }
    const std::string& context_var() const { return ctx_var_; }

    // Switches a program sets for its whole run. The status display shows the
    // read's insert indicator on row 0; menu wrap lets the light-bar menu go
    // round at its ends. Insert mode is the read's, kept from read to read.
    bool status_display() const { return status_display_; }
    void set_status_display(bool on) { status_display_ = on; }
    bool menu_wrap() const { return menu_wrap_; }
    void set_menu_wrap(bool on) { menu_wrap_ = on; }
    bool insert_mode() const { return insert_mode_; }
    void set_insert_mode(bool on) { insert_mode_ = on; }

    // Mouse reporting, counted: on from the first begin_mouse() to the last
    // end_mouse(). Mouse events still waiting when it goes off are dropped.
    void begin_mouse();
    void end_mouse();
    // Whether the terminal reports the mouse now.
    bool mouse_reporting() const { return mouse_reporting_; }

    void TONE(double hz, double ticks);
    void pause_ms(int ms);
    void present();

    // Positioned output goes to the printer while a DeviceScope for the
    // printer is the innermost one.
    PrinterStream& printer() { return printer_; }
    bool device_printer() const { return device_printer_; }
    // Ejects the printer's page (whatever the device); a printer that does
    // not take it throws SystemError (Print) as say() does.
    void eject();
    // Set when the last printer write failed (the caller routes the error).
    bool printer_failed() const { return printer_failed_; }
    void clear_printer_failed() { printer_failed_ = false; }

  private:
    friend class DeviceScope;
    void put_text(int row, int col, std::string_view text, std::uint8_t attr);
    // `text` as code page 437: itself, or its conversion into `buffer` under text_utf8.
    std::string_view as_cp437(std::string_view text, std::string& buffer) const;
    int next_key(int timeout_ms);

    Backend& backend_;
    Screen screen_;
    Screen saved_;
    ColourSet colours_;
    bool cursor_setting_ = true;
    int last_key_ = 0;
    std::deque<int> typeahead_;
    std::map<int, KeyProc> bindings_;
    std::string ctx_proc_;
    int ctx_line_ = 0;
    std::string ctx_var_;
    bool status_display_ = true;
    bool menu_wrap_ = false;
    bool insert_mode_ = false;
    PrinterStream printer_;
    bool device_printer_ = false;
    bool printer_failed_ = false;
    bool text_utf8_ = false;
    int mouse_users_ = 0;
    bool mouse_reporting_ = false;
};

// Text given to the console is code page 437 for the length of a scope,
// whatever the host chose; its choice comes back on every way out. Help,
// which draws strings of its own, runs inside one.
class Cp437TextScope {
  public:
    explicit Cp437TextScope(Console& con) : con_(con), was_utf8_(con.text_utf8()) {
        con_.set_text_utf8(false);
    }
    ~Cp437TextScope() { con_.set_text_utf8(was_utf8_); }
    Cp437TextScope(const Cp437TextScope&) = delete;
    Cp437TextScope& operator=(const Cp437TextScope&) = delete;

  private:
    Console& con_;
    bool was_utf8_;
};

// Mouse reporting for the length of a scope when `wanted` (a terminal
// without a mouse is left as it is), off again on every way out.
class MouseScope {
  public:
    MouseScope(Console& con, bool wanted) : con_(con), wanted_(wanted) {
        if (wanted_) con_.begin_mouse();
    }
    ~MouseScope() {
        if (wanted_) con_.end_mouse();
    }
    MouseScope(const MouseScope&) = delete;
    MouseScope& operator=(const MouseScope&) = delete;

  private:
    Console& con_;
    bool wanted_;
};

// Keeps the console's key context (procedure, line, variable) and gives it
// back when the scope ends, however it ends.
class KeyContextScope {
  public:
    explicit KeyContextScope(Console& con)
        : con_(con),
          proc_(con.context_proc()),
          line_(con.context_line()),
          var_(con.context_var()) {}
    ~KeyContextScope() { con_.set_context(proc_, line_, var_); }
    KeyContextScope(const KeyContextScope&) = delete;
    KeyContextScope& operator=(const KeyContextScope&) = delete;

  private:
    Console& con_;
    std::string proc_;
    int line_;
    std::string var_;
};

// Where positioned output goes.
enum class Device { kScreen, kPrinter };

// Turns positioned output to `device` for the length of a scope; the device
// in force before comes back on every way out (a failure, an early return),
// so nothing can leave the console printing by mistake:
//
//   DeviceScope printing(con, Device::kPrinter);
class DeviceScope {
  public:
    DeviceScope(Console& con, Device device) : con_(con), was_printer_(con.device_printer_) {
        con_.device_printer_ = device == Device::kPrinter;
    }
    ~DeviceScope() { con_.device_printer_ = was_printer_; }
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;

  private:
    Console& con_;
    bool was_printer_;
};

}  // namespace tipsmith
