#pragma once
// EDITHELP, the colour editor of the help text in HELP.DAT: a ten-line
// window over the help lines, whose top line (the working line) is coloured
// cell by cell with attributes chosen in the colour-code grid, has its
// colours repeated on the next line or removed, or its characters edited.
// Every change is written to HELP.DAT, and synced to the disk, when the
// screen shows it done.
#include <cstdint>
#include <string>
#include <vector>

#include "colours/edit_history.h"
#include "colours/help_lines.h"
#include "runtime/runtime.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/screen_keys.h"
#include "screen_kit/selection_frame.h"

namespace tipsmith {

// Runs the editor until Esc or Alt-F1 in Scrolling mode. Expects HELP.DAT
// open under the alias HELP with its record pointer on FIRST_REC, the first
// help line (end of file when there is none; see open_help_lines).
// `OPENSCREEN` is the title image file as start-up loaded it ("" when it
// was not): the capture import (Ctrl-F10) shows its strips.
void EDITHELP(Runtime& rt, long FIRST_REC, const std::string& OPENSCREEN = {});

class ColourEditor {
  public:
    enum class Mode { kScrolling, kSelecting, kMoving, kPainting, kEditing, kImporting };

    ColourEditor(Runtime& rt, long first_rec, std::string OPENSCREEN = {});
    ColourEditor(const ColourEditor&) = delete;
    ColourEditor& operator=(const ColourEditor&) = delete;

    // Draws the screen and reads keys until the editor ends.
    void run();
    // The entry screen and the window from the current record.
    void enter();
    // Reads one key (with the working line drawn from M_LINE while it is
    // coloured) and acts on it; false when the editor ends.
    bool step();
    // One key in the current mode; false when the editor ends.
    bool act(int key);

    // Geometry.
    static constexpr int TOP = 10;
    static constexpr int LEFT = 0;
    static constexpr int BOTTOM = 24;
    static constexpr int RIGHT = 73;
    static constexpr int kFirstRow = TOP + 2;    // the working line
    static constexpr int kLastRow = BOTTOM - 3;  // the window's last line
    static constexpr int kLines = kLastRow - kFirstRow + 1;

    // What tests and benchmarks read of the editor.
    struct View {
        const Mode& mode;
        const bool& AT_TOP;
        const std::vector<long>& shown;  // record numbers shown, from the working line down
        const HelpLines& lines;
        const SelectionFrame& frame;
        const std::string& M_LINE;
        const int& M_POS;
        const int& POS;
        const EditHistory& history;
    };
    View view() const { return {mode, AT_TOP, shown, lines, frame, M_LINE, M_POS, POS, history}; }
    // The keys of the Scrolling, Selecting, Moving and Painting modes and
    // their legends (Editing and Importing hand the keys to the field
    // editor and the import).
    const ScreenKeys<Mode>& keys() const { return keys_; }

  private:
    ScreenKeys<Mode> key_table();

    // Scrolling mode.
    void up();
    void down();
    void page(int key);
    void first_page();
    void last_page();
    void results();
    void import_captures();
    void leave() { leaving_ = true; }
    // Alt-U and Alt-R: the last change written since entry taken back, or
    // the last one taken back written again.
    void undo();
    void redo();
    // Alt-T: a topic chosen from the topic list; its heading becomes the
    // working line.
    void go_to_topic();
    long topic_heading(int topic);
    // "/": the next line that holds a text (case not minded), on round from
    // the first line with a tone; an empty text is refused.
    void find_text();

    // The colouring modes and the line operations.
    void start_colouring();
    void take_colour();
    void default_colour();
    void colour_at_pointer();
    void toggle_flash();
    void select_again();
    void toggle_painting();
    void pointer_right();
    void pointer_left();
    void save_line();
    void discard_line();
    void leave_selecting();
    void back_to_scrolling();
    void repeat_attributes();
    void remove_attributes();
    void edit_line();
    // Writes `cells` as the current record's TEXT (synced) and keeps the
    // change for undo.
    void change_line(ChangeKind kind, const std::string& cells);

    // Screen pieces.
    void draw_frame_and_titles();
    void draw_window();
    void draw_line(int row);
    void redraw_working_line();
    void show_status(const char* word);
    void show_message(const std::string& text);
    // A note on the message line until the next key; `refused` sounds a tone.
    void note(const std::string& text, bool refused);
    // The window drawn anew with `record` as its working line.
    void show_from(long record);
    // Enters mode `m` and sets the panel to its legends.
    void set_panel(Mode m);
    void draw_pointer(bool active);
    void hide_pointer();
    // A notice on row 24 from `col` with a tone of 100 Hz for `ticks`: one
    // second or a key (which is used up), then the cells come back.
    void notice(int col, const std::string& text, double ticks);
    void refuse(int col, const std::string& text);

    // Moves the record pointer to the working line (AT_TOP true); false when
    // no line is shown.
    bool to_top();
    bool is_heading() const;
    // The working line's cells as HELP.DAT holds them (the record pointer on
    // it).
    std::string working_line() const;
    // to_top() on a line that is not a topic heading; otherwise refuses on
    // row 24 from `col` and returns false.
    bool working_line_open(int col, const std::string& heading_refusal);
    std::uint8_t attr(const ColourPair& pair) const;
    std::uint8_t selected() const;
    void to_moving();

    Runtime& rt_;
    std::string OPENSCREEN_;

    Mode mode = Mode::kScrolling;
    bool leaving_ = false;
    bool AT_TOP = false;
    long FIRST_REC;
    std::string HELP_CONT;
    // The blink bit added to painted attributes, 0 or 128 (the system's
    // FLASH, renamed beside the message box of that name).
    int blink_bit = 0;
    std::string M_LINE;
    int M_POS = 1;
    int POS = 1;
    SelectionFrame frame;  // RROW, RCOL, L_PAN
    std::vector<long> shown;
    HelpLines lines;
    EditHistory history;
    bool note_shown_ = false;
    std::string find_text_;  // the text "/" last looked for  // the message line holds a note to
                             // clear at the next key
    std::string F1, F2, F3, F3A, F4, F5, F6, F6A, F7, F7A, F8, F9, F10, CF10;
    std::string SEL_MSG, MOV_MSG, COL_MSG, EDI_MSG;
    ScreenKeys<Mode> keys_;
};

}  // namespace tipsmith
