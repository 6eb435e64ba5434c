/*
 * Runs the colour editor over a window of HELP.DAT lines read through `lines`, with the working
 * line on row kFirstRow. `shown` holds the record numbers of the rows drawn, from top to bottom,
 * and AT_TOP tells whether the record pointer is on shown.front() or on shown.back(). FIRST_REC is
 * the lowest record the window may reach. Keys are dispatched through the key table, by mode and
 * key, to member actions. run calls enter once, then step once per key, until act reports leaving_
 * or HELP.DAT cannot be opened again.
 */
#include "colours/colour_editor.h"

#include <utility>

#include "capture/capture_import.h"
#include "cells/screen_primitives.h"
#include "colours/colour_grid.h"
#include "colours/editor_colours.h"
#include "platform/console/keys.h"
#include "platform/tables/work_areas.h"
#include "screen_kit/fkey_panel.h"
#include "screen_kit/frames.h"
#include "screen_kit/help_file_wait.h"
#include "screen_kit/saved_rect.h"
#include "screen_kit/window_effects.h"
#include "viewer/help_entry.h"

namespace tipsmith {
namespace {

using namespace editor_colours;

constexpr char kRightArrow = 16;  // ► beside the working line
constexpr char kLeftArrow = 17;   // ◄
constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;
constexpr char kRightKey = 26;
constexpr char kLeftKey = 27;
constexpr char kDownTriangle = 31;
// Row 0 carries messages, row 10 the status word, and row 24 short notices.
constexpr int kMessageRow = 0;
constexpr int kStatusRow = 10;
constexpr int kPanelRow = 24;

std::string chr(char c) {
    return std::string(1, c);
}

}  // namespace

void EDITHELP(Runtime& rt, long FIRST_REC, const std::string& OPENSCREEN) {
    // The ProcScope lasts for the whole life of the editor.
    ProcScope proc(rt, "EDITHELP");
    ColourEditor editor(rt, FIRST_REC, OPENSCREEN);
    editor.run();
}

ColourEditor::ColourEditor(Runtime& rt, long first_rec, std::string OPENSCREEN)
    : rt_(rt), OPENSCREEN_(std::move(OPENSCREEN)), FIRST_REC(first_rec), lines(rt) {
    // This colour is set before the window is cleared or scrolled, so that the rows it blanks take
    // the window text colour.
    HELP_CONT = std::string(kWindowText.pick(rt));
    SEL_MSG = "Use <" + chr(kUpArrow) + "> or <" + chr(kDownArrow) + "> to move selector " +
              "then <F3> to color help text";
    MOV_MSG = "Use <" + chr(kRightKey) + "> and <" + chr(kLeftKey) + "> to move pointer " +
              "without painting, then <F6> to start painting.";
    COL_MSG = "<" + chr(kRightKey) + "> will paint help text.  <" + chr(kLeftKey) +
              "> will reposition without painting.";
    EDI_MSG = "Available: <Ins>, <Del>, <Home>, <End>.  <" + chr(kLeftArrow) + "\xC4\xD9" +
              "> when done.";
    // F3 and F3A share one place on the screen, as do F6 and F6A; the mode decides which of the
    // two is drawn.
    constexpr std::uint8_t kKey = 31, kToggle = 28;  // W+/B, and R+/B for the toggles
    F1 = fkey_legend(23, 0, "F1", kKey, " Results");
    F2 = fkey_legend(23, 11, "F2", kKey, " Save line");
    F3 = fkey_legend(23, 24, "F3", kToggle, " Select attr");
    F3A = fkey_legend(23, 24, "F3", kToggle, " Move/Paint ");
    F4 = fkey_legend(23, 39, "F4", kKey, " Default attr");
    F5 = fkey_legend(23, 55, "F5", kKey, " Attr at curs");
    F6 = fkey_legend(23, 71, "F6", kToggle, " Paint");
    F6A = fkey_legend(23, 71, "F6", kToggle, " Move ");
    F7 = fkey_legend(24, 0, "F7", kToggle, " Flash On ");
    F7A = fkey_legend(24, 0, "F7", kToggle, " Flash Off");
    F8 = fkey_legend(24, 13, "F8", kKey, " Repeat prev line's attrs");
    F9 = fkey_legend(24, 41, "F9", kKey, " Del line attrs ");
    F10 = fkey_legend(24, 59, "F10", kKey, " Edit");
    CF10 = fkey_legend(24, 68, "^F10", kKey, " Import");
    // The table is built after the legends because its rows read those members by reference.
    keys_ = key_table();
}

std::uint8_t ColourEditor::attr(const ColourPair& pair) const {
    return parse_colour_pair(pair.pick(rt_));
}

void ColourEditor::run() {
    enter();
    // step returns false once an action has set leaving_. A failed reopen also ends the editor.
    while (step()) {
        if (!lines.open()) return;  // HELP.DAT could not be opened again after help
    }
}

bool ColourEditor::step() {
    // In these three modes M_LINE is put back over the working line's row before every key.
    if (mode == Mode::kSelecting || mode == Mode::kMoving || mode == Mode::kPainting)
        rt_.con.RESTSCREEN(kFirstRow, 1, kFirstRow, 72, M_LINE);
    const int key = rt_.con.INKEY(0);
    // A note lasts until the next key. In Scrolling the message row is then blanked.
    if (note_shown_) {
        note_shown_ = false;
        if (mode == Mode::kScrolling) show_message("");
    }
    return act(key);
}

void ColourEditor::enter() {
    Console& con = rt_.con;
    con.SETCOLOR(kScreen.pick(rt_));
    con.clear_screen();
    con.set_cursor_setting(false);
    // The clear and the title box come first, then the frame, the legends and the window. The
    // selection frame is placed last.
    MAKERAINBO(rt_);
    const std::uint8_t title = attr(kScreen);
    con.SETCOLOR(kScreen.pick(rt_));
    con.box(1, 65, 10, 78, frames::kSingle);
    con.say(2, 68, "Tipsmith", title);
    con.say(3, 66, "Color Editor", title);
    con.say(4, 66, std::string(12, '\xC4'), title);
    con.say(5, 67, "Colours as", title);
    con.say(6, 67, "your users", title);
    con.say(7, 67, "will see.", title);
    draw_frame_and_titles();
    set_panel(Mode::kScrolling);
    draw_window();
    // Last, so that the cells it keeps to put back are the finished screen's
    // (at row 8 it reaches row 10).
    place_selection_frame(con, frame, rt_.display.HELP_ATTR[5], kFrameSteady);
}

void ColourEditor::draw_frame_and_titles() {
    Console& con = rt_.con;
    const std::uint8_t plain = attr(kPlain);
    con.say(kStatusRow, 0, "Activity:", plain);
    con.say(kStatusRow, 31, "Press <Esc> to exit when finished", plain);
    con.SETCOLOR(kPlain.pick(rt_));
    con.box(TOP + 1, LEFT, BOTTOM - 2, RIGHT, frames::kSingle);
}

// The arrows beside the working line, the margin legend and the status
// word; the lines themselves from the current record.
void ColourEditor::draw_window() {
    Console& con = rt_.con;
    const std::uint8_t bright = attr(kBright);
    con.say(kFirstRow, 0, chr(kRightArrow), bright);
    con.say(kFirstRow, RIGHT, chr(kLeftArrow), bright);
    con.say(12, 74, "Action", bright);
    con.say(13, 75, "Line", bright);
    con.say(16, 75, "Func.", bright);
    con.say(17, 75, "Keys", bright);
    con.say(18, 74, "in", bright);
    con.say(18, 77, "red", attr(kRed));
    con.say(19, 74, "toggle", bright);
    con.say(20, 74, "on/off", bright);
    con.say(21, 76, chr(kDownTriangle), bright);
    show_status("Scrolling");
    con.set_cursor_pos(TOP + 1, 0);

    // `shown` is rebuilt from the current record down to kLastRow, or until the records run out.
    shown.clear();
    for (int row = kFirstRow; row <= kLastRow && !lines.at_end(); ++row) {
        shown.push_back(lines.recno());
        draw_line(row);
        lines.skip(1);
    }
    // The pointer steps back onto the last row drawn, which is why AT_TOP becomes false.
    if (!shown.empty()) lines.skip(-1);
    AT_TOP = false;
}

void ColourEditor::draw_line(int row) {
    rt_.con.RESTSCREEN(row, 1, row, 72, lines.cells(rt_.display.DEF_ATTR));
}

void ColourEditor::redraw_working_line() {
    // Nothing is drawn when the window is empty. Otherwise the pointer is put on the top record
    // first.
    if (!to_top()) return;
    draw_line(kFirstRow);
}

void ColourEditor::show_status(const char* word) {
    rt_.con.say(kStatusRow, 10, word, attr(kBlinking));
}

void ColourEditor::show_message(const std::string& text) {
    std::string row = text;
    // The message is padded to the full screen width so that a shorter message overwrites a longer
    // one completely.
    row.resize(kCols, ' ');
    rt_.con.say(kMessageRow, 0, row, attr(kBright));
}

void ColourEditor::note(const std::string& text, bool refused) {
    // A tone sounds only for a refusal; the message is shown either way.
    if (refused) rt_.con.TONE(100, 1);
    show_message(text);
    note_shown_ = true;
}

void ColourEditor::show_from(long record) {
    Console& con = rt_.con;
    // The window is redrawn from `record`, which becomes its top line.
    lines.go(record);
    con.SETCOLOR(HELP_CONT);
    con.clear_rect(kFirstRow, 1, kLastRow, 72);
    draw_window();
}

void ColourEditor::undo() {
    const HistoryOutcome out = history.undo(lines);
    if (out.done) {
        // An outcome whose FIRST_REC is 0 leaves FIRST_REC as it was.
        if (out.FIRST_REC != 0) FIRST_REC = out.FIRST_REC;
        show_from(out.record);
    }
    // The message is shown whether or not the step worked; the tone sounds only when it was not
    // done.
    note(out.message, !out.done);
}

void ColourEditor::redo() {
    const HistoryOutcome out = history.redo(lines);
    if (out.done) {
        if (out.FIRST_REC != 0) FIRST_REC = out.FIRST_REC;
        show_from(out.record);
    }
    note(out.message, !out.done);
}

void ColourEditor::notice(int col, const std::string& text, double ticks) {
    Console& con = rt_.con;
    // Row 24, from `col` to the right edge, is held in `under` while the notice is shown and
    // INKEY(1) waits.
    SavedRect under(con, kPanelRow, col, kPanelRow, kCols - 1);
    con.TONE(100, ticks);
    con.say(kPanelRow, col, text, attr(kBlinking));
    con.INKEY(1);
}

void ColourEditor::refuse(int col, const std::string& text) {
    // Five blanks are put in front of the text, and the tone is held for 2.
    notice(col, "     " + text, 2);
}

bool ColourEditor::to_top() {
    if (shown.empty()) return false;
    // The pointer is moved only when it is not already on the top record.
    if (!AT_TOP || lines.recno() != shown.front()) lines.go(shown.front());
    AT_TOP = true;
    return true;
}

bool ColourEditor::is_heading() const {
    return lines.is_heading(rt_.display.HEAD_TAG);
}

std::string ColourEditor::working_line() const {
    return lines.cells(rt_.display.DEF_ATTR);
}

// Guards the actions that work on the working line: they are refused when the window is empty or
// when the working line is a heading.
bool ColourEditor::working_line_open(int col, const std::string& heading_refusal) {
    if (!to_top()) {
        refuse(col, "Sorry, no help lines");
        return false;
    }
    if (is_heading()) {
        refuse(col, heading_refusal);
        return false;
    }
    return true;
}

// Every key of the four modes that read keys here, with the legend it
// lights. Painting reads the keys of Moving; its F6 names the way back.
ScreenKeys<ColourEditor::Mode> ColourEditor::key_table() {
    using M = Mode;
    using Row = ScreenKeys<Mode>::Row;
    // Wraps a member function pointer into an action that takes no arguments.
    auto run = [this](void (ColourEditor::*f)()) { return [this, f] { (this->*f)(); }; };
    // The legend is read through a reference at the time it is drawn, so it shows the member's
    // current text.
    auto legend = [](const std::string& l) { return [&l] { return l; }; };
    // Passes rt_ and the editor's frame to one of the CTRL frame moves.
    auto frame_move = [this](void (*move)(Runtime&, SelectionFrame&)) {
        return [this, move] { move(rt_, frame); };
    };
    // In Scrolling both Esc and Alt-F1 leave the editor; in Selecting, Esc goes back through
    // leave_selecting.
    std::vector<Row> rows = {
        {M::kScrolling, key::kUp, run(&ColourEditor::up)},
        {M::kScrolling, key::kDown, run(&ColourEditor::down)},
        {M::kScrolling, key::kPgUp, [this] { page(key::kPgUp); }},
        {M::kScrolling, key::kPgDn, [this] { page(key::kPgDn); }},
        {M::kScrolling, key::kCtrlPgUp, run(&ColourEditor::first_page)},
        {M::kScrolling, key::kCtrlPgDn, run(&ColourEditor::last_page)},
        {M::kScrolling, key::kF1, run(&ColourEditor::results), legend(F1)},
        {M::kScrolling, key::F(3), run(&ColourEditor::start_colouring), legend(F3)},
        {M::kScrolling, key::F(8), run(&ColourEditor::repeat_attributes), legend(F8)},
        {M::kScrolling, key::F(9), run(&ColourEditor::remove_attributes), legend(F9)},
        {M::kScrolling, key::F(10), run(&ColourEditor::edit_line), legend(F10)},
        {M::kScrolling, key::kCtrlF10, run(&ColourEditor::import_captures), legend(CF10)},
        {M::kScrolling, key::kEsc, run(&ColourEditor::leave)},
        {M::kScrolling, key::kAltF1, run(&ColourEditor::leave)},
        {M::kScrolling, key::kAltU, run(&ColourEditor::undo)},
        {M::kScrolling, key::kAltR, run(&ColourEditor::redo)},
        {M::kScrolling, key::kAltT, run(&ColourEditor::go_to_topic)},
        {M::kScrolling, '/', run(&ColourEditor::find_text)},

        {M::kSelecting, key::kRight, frame_move(CTRLRT)},
        {M::kSelecting, key::kLeft, frame_move(CTRLLT)},
        {M::kSelecting, key::kDown, frame_move(CTRLDN)},
        {M::kSelecting, key::kUp, frame_move(CTRLUP)},
        {M::kSelecting, key::F(3), run(&ColourEditor::take_colour), legend(F3A)},
        {M::kSelecting, key::F(4), run(&ColourEditor::default_colour), legend(F4)},
        {M::kSelecting, key::F(5), run(&ColourEditor::colour_at_pointer), legend(F5)},
        // The blink bit switches in the grid too, though the panel there
        // greys F7: the legend shows the bit again in Moving.
        {M::kSelecting, key::F(7), run(&ColourEditor::toggle_flash),
         [this] { return blink_bit == 0 ? F7 : F7A; }, true},
        {M::kSelecting, key::kF1, run(&ColourEditor::results)},
        {M::kSelecting, key::kEsc, run(&ColourEditor::leave_selecting)},
    };
    // Moving and Painting get the same rows. Only F6's legend differs: in Painting, F6A names the
    // way back.
    for (const M m : {M::kMoving, M::kPainting}) {
        const std::vector<Row> pointer = {
            {m, key::kRight, run(&ColourEditor::pointer_right)},
            {m, key::kLeft, run(&ColourEditor::pointer_left)},
            {m, key::F(6), run(&ColourEditor::toggle_painting),
             legend(m == M::kPainting ? F6A : F6)},
            {m, key::F(7), run(&ColourEditor::toggle_flash),
             [this] { return blink_bit == 0 ? F7 : F7A; }},
            {m, key::F(3), run(&ColourEditor::select_again)},
            {m, key::F(2), run(&ColourEditor::save_line), legend(F2)},
            {m, key::kF1, run(&ColourEditor::results)},
            {m, key::kEsc, run(&ColourEditor::discard_line)},
        };
        rows.insert(rows.end(), pointer.begin(), pointer.end());
    }
    return ScreenKeys<Mode>(std::move(rows));
}

bool ColourEditor::act(int key) {
    // Dispatches on the current mode, which an action may change before the next key is read.
    keys_.act(mode, key);
    return !leaving_;
}

// PgUp and PgDn are nine single steps queued, so that a boundary met on the
// way (which clears the type-ahead) ends them.
void ColourEditor::page(int key) {
    // Each queued step that meets a boundary calls clear_typeahead, and that drops the steps still
    // waiting.
    const char step =
        key == key::kPgUp ? static_cast<char>(key::kUp) : static_cast<char>(key::kDown);
    rt_.con.KEYBOARD(std::string(9, step));
}

void ColourEditor::up() {
    Console& con = rt_.con;
    // The window is refused when it is empty, or when the record the pointer is on is at or above
    // FIRST_REC already.
    if (shown.empty() || (AT_TOP ? shown.front() : shown.back()) <= FIRST_REC) {
        con.TONE(100, 1);
        con.clear_typeahead();
        return;
    }
    // With the pointer on the bottom line but the top line already at FIRST_REC, the pointer only
    // moves to the top line, with a tone.
    if (!AT_TOP && shown.front() <= FIRST_REC) {
        lines.go(shown.front());
        con.TONE(100, 1);
        AT_TOP = true;
        return;
    }
    // From the top line one record back, from the bottom line past the window.
    lines.skip(AT_TOP ? -1 : -static_cast<long>(shown.size()));
    AT_TOP = true;
    // If the step back passed FIRST_REC or ran off the table, the pointer returns to the top line.
    if (lines.recno() < FIRST_REC || lines.at_end()) {
        lines.go(shown.front());
        con.TONE(100, 1);
        return;
    }
    con.SETCOLOR(HELP_CONT);
    SCROLL(con, kFirstRow, 1, kLastRow, 72, -1);
    shown.insert(shown.begin(), lines.recno());
    // `shown` never holds more than kLines records.
    if (static_cast<int>(shown.size()) > kLines) shown.pop_back();
    draw_line(kFirstRow);
}

void ColourEditor::down() {
    Console& con = rt_.con;
    if (shown.empty()) {
        con.TONE(100, 1);
        con.clear_typeahead();
        return;
    }
    const long bottom = shown.back();
    if (bottom < lines.last()) {
        // From the top line past the window, from the bottom line one record on.
        lines.skip(AT_TOP ? static_cast<long>(shown.size()) : 1);
        AT_TOP = false;
        if (!lines.at_end()) {
            int row = kFirstRow + static_cast<int>(shown.size());
            // If the new row would fall below the window, the window scrolls up one row and drops
            // its top record.
            if (row > kLastRow) {
                con.SETCOLOR(HELP_CONT);
                SCROLL(con, kFirstRow, 1, kLastRow, 72, 1);
                shown.erase(shown.begin());
                row = kLastRow;
            }
            shown.push_back(lines.recno());
            draw_line(row);
            return;
        }
        lines.go(bottom);  // only hidden records follow
    }
    // This is reached when the bottom line is the last record or only hidden records follow it.
    notice(45, " Use <^PgDn> then <" + chr(kUpArrow) + "> to go further", 2);
    con.clear_typeahead();
}

void ColourEditor::first_page() {
    Console& con = rt_.con;
    // When FIRST_REC lies past the last record there is no page to show, so only the tone sounds.
    if (lines.last() < FIRST_REC) {
        con.TONE(100, 1);
        return;
    }
    lines.go(FIRST_REC);
    con.SETCOLOR(HELP_CONT);
    con.clear_rect(kFirstRow, 1, kLastRow, 72);
    draw_window();
}

void ColourEditor::last_page() {
    Console& con = rt_.con;
    // The last visible record is drawn alone on the top row. When there is none at or after
    // FIRST_REC, the pointer is put back where it was.
    const long last = lines.last_visible();
    if (last == 0 || last < FIRST_REC) {
        if (!shown.empty()) lines.go(AT_TOP ? shown.front() : shown.back());
        con.TONE(100, 1);
        return;
    }
    con.SETCOLOR(HELP_CONT);
    con.clear_rect(kFirstRow, 1, kLastRow, 72);
    shown.assign(1, last);
    draw_line(kFirstRow);
    AT_TOP = true;
}

// F1: the help viewer on the topic that holds the working line, as an
// application will show it. The viewer closes and reopens HELP.DAT; the
// record pointer and the cursor row come back as they were.
void ColourEditor::results() {
    Console& con = rt_.con;
    to_top();
    // The row and the record are saved before HELP, which closes and reopens the file.
    const int SAVE_ROW = con.ROW();
    const long SAVE_REC = lines.recno();
    rt_.areas.select("HELP");
    HELP(rt_, "EDITHELP", 0, "");
    if (!lines.open()) {
        // Given up while another process held the file: open it once more
        // as option 4 does, and end the editor when that fails too.
        if (!with_help_file(rt_, [this] { open_help_lines(rt_); })) return;
    }
    rt_.areas.select("HELP");
    lines.go(SAVE_REC);
    con.set_cursor_pos(SAVE_ROW, 0);
}

void ColourEditor::import_captures() {
    Console& con = rt_.con;
    to_top();
    // The table as the import finds it, to take the import back. Rebuilt by
    // an insertion, it is another file afterwards.
    TableChange change;
    change.FIRST_REC_before = FIRST_REC;
    change.shown_before = shown.empty() ? FIRST_REC : shown.front();
    // The top line's place counted from FIRST_REC: with FIRST_REC 100 and 120 on top, line is 21.
    change.line = change.shown_before - FIRST_REC + 1;
    change.before = lines.records();
    // A different identity afterwards means the import rewrote HELP.DAT. Only then is a change
    // recorded for undo.
    const FileIdentity before = lines.identity();
    mode = Mode::kImporting;
    show_status("Importing");
    con.SETCOLOR("W/N,W/N,,,W/N");
    ImportWindow window{TOP, BOTTOM, FIRST_REC, true, {F1, F3, F8, F9, F10, CF10}};
    rt_.areas.select("HELP");
    BRINGINCAP(rt_, window, OPENSCREEN_);
    // The import may move FIRST_REC.
    FIRST_REC = window.FIRST_REC;
    show_status("Scrolling");
    con.SETCOLOR("W/N,W/N,,,W/N");
    // If HELP.DAT cannot be opened again, run ends at its next check.
    if (!lines.open()) return;
    rt_.areas.select("HELP");
    if (lines.identity() != before) {
        const long back = lines.recno();
        change.FIRST_REC_after = FIRST_REC;
        change.shown_after = back;
        change.after = lines.records();
        // Example: 400 records before and 412 after give 12 added.
        change.added =
            static_cast<long>(change.after.size()) - static_cast<long>(change.before.size());
        // The history is told which file is now on disk before the change is recorded.
        history.wrote(lines.disk_identity());
        history.record(std::move(change));
        lines.go(back);
    }
    con.SETCOLOR(HELP_CONT);
    con.clear_rect(kFirstRow, 1, kLastRow, 72);
    draw_window();
    set_panel(Mode::kScrolling);
}

// The legends of a mode, from the key table; Editing greys both rows whole
// (the field editor has the keys), Importing leaves them to the import.
void ColourEditor::set_panel(Mode m) {
    mode = m;
    Console& con = rt_.con;
    if (m == Mode::kEditing) {
        // Both legend rows get fg 8 on bg 1, which is attribute 24.
        CHGATTR(con, 23, 0, 24, kCols - 1, 8, 1);
        return;
    }
    // Every other mode draws its legends from the key table.
    paint_legends(con, keys_, m);
}

}  // namespace tipsmith
