// The colour editor's operations on its working line: colouring it cell by
// cell (Selecting, Moving, Painting), repeating its attributes on the next
// line (F8), removing them (F9) and editing its characters (F10).
#include <string>

#include "cells/screen_primitives.h"
#include "colours/colour_editor.h"
#include "colours/colour_grid.h"
#include "colours/editor_colours.h"
#include "help_database/cell_ops.h"
#include "platform/console/field_editor.h"
#include "platform/console/keys.h"
#include "screen_kit/saved_rect.h"
#include "screen_kit/window_effects.h"

namespace tipsmith {
namespace {

using namespace editor_colours;

constexpr int kPointerRow = ColourEditor::TOP + 1;
constexpr char kPointer = 25;  // ↓ over the pointer cell
constexpr char kFrameLine = '\xC4';

}  // namespace

std::uint8_t ColourEditor::selected() const {
    return static_cast<std::uint8_t>(frame.attribute());
}

void ColourEditor::draw_pointer(bool active) {
    rt_.con.say(kPointerRow, M_POS, std::string(1, kPointer),
                active ? attr(kBlinking) : attr(kPlain));
}

void ColourEditor::hide_pointer() {
    rt_.con.say(kPointerRow, M_POS, std::string(1, kFrameLine), attr(kPlain));
}

void ColourEditor::start_colouring() {
    if (!working_line_open(49, "Sorry, can't color a topic")) return;
    blink_bit = 0;
    draw_selection_frame(rt_.con, frame, kFrameFlashing);
    show_status("Selecting");
    set_panel(Mode::kSelecting);
    M_POS = 1;
    POS = 1;
    show_message(SEL_MSG);
    draw_pointer(false);
    M_LINE = working_line();
}

void ColourEditor::take_colour() {
    const int a = selected();
    if (a == 0 || a == 17 || a == 119) {
        rt_.con.TONE(300, 4);
        FLASH(rt_, "Invalid colour");
        return;
    }
    draw_selection_frame(rt_.con, frame, kFrameSteady);
    to_moving();
}

void ColourEditor::default_colour() {
    DEFAULTCOL(rt_, frame);
}

// F5 takes any colour, 0, 17 and 119 too: the cell already has it.
void ColourEditor::colour_at_pointer() {
    COLATCURS(rt_, frame, M_LINE, POS);
    to_moving();
}

void ColourEditor::to_moving() {
    show_message(MOV_MSG);
    draw_pointer(true);
    set_panel(Mode::kMoving);
    show_status("Moving   ");
}

void ColourEditor::toggle_flash() {
    blink_bit = blink_bit == 0 ? 128 : 0;
    if (mode != Mode::kSelecting) set_panel(mode);
}

void ColourEditor::select_again() {
    draw_pointer(false);
    draw_selection_frame(rt_.con, frame, kFrameFlashing);
    show_status("Selecting");
    show_message(SEL_MSG);
    set_panel(Mode::kSelecting);
}

void ColourEditor::toggle_painting() {
    const bool painting = mode != Mode::kPainting;
    show_message(painting ? COL_MSG : MOV_MSG);
    show_status(painting ? "Painting " : "Moving   ");
    set_panel(painting ? Mode::kPainting : Mode::kMoving);
}

// The cell is painted before the pointer leaves it, so Right at column 72
// paints cell 72 and stays.
void ColourEditor::pointer_right() {
    if (mode == Mode::kPainting)
        M_LINE[static_cast<std::size_t>(POS)] = static_cast<char>(selected() + blink_bit);
    hide_pointer();
    if (M_POS < 72) ++M_POS;
    draw_pointer(true);
    if (POS < 143) POS += 2;
}

void ColourEditor::pointer_left() {
    hide_pointer();
    if (M_POS > 1) --M_POS;
    draw_pointer(true);
    if (POS > 1) POS -= 2;
}

void ColourEditor::change_line(ChangeKind kind, const std::string& cells) {
    LineChange change{kind,         lines.recno(),       lines.recno() - FIRST_REC + 1,
                      lines.last(), lines.stored_text(), {}};
    lines.write_cells(cells);
    history.wrote(lines.disk_identity());
    change.after = lines.stored_text();
    history.record(std::move(change));
}

void ColourEditor::back_to_scrolling() {
    // Every colouring starts with the blink bit off, and Scrolling's panel
    // shows F7 as that start: "Flash On", greyed.
    blink_bit = 0;
    show_status("Scrolling");
    hide_pointer();
    show_message("");
    set_panel(Mode::kScrolling);
}

void ColourEditor::save_line() {
    if (to_top()) change_line(ChangeKind::kColours, M_LINE);
    back_to_scrolling();
}

void ColourEditor::discard_line() {
    back_to_scrolling();
    redraw_working_line();
}

// What was painted before F3 went back to the grid is not saved: the line
// shows what HELP.DAT holds.
void ColourEditor::leave_selecting() {
    draw_selection_frame(rt_.con, frame, kFrameSteady);
    back_to_scrolling();
    redraw_working_line();
}

// F8: the working line's attributes on the next line's characters. The
// window then moves one line on, so that F8 again carries the colours
// further. A topic heading keeps its tag, and the last line has nothing to
// give its colours to.
void ColourEditor::repeat_attributes() {
    if (!to_top()) {
        refuse(49, "Sorry, no help lines");
        return;
    }
    const std::string from = working_line();
    const long working = lines.recno();
    lines.skip(1);
    if (lines.at_end()) {
        lines.go(working);
        refuse(49, "Sorry, no line below");
        return;
    }
    if (is_heading()) {
        lines.go(working);
        refuse(49, "Sorry, can't color a topic");
        return;
    }
    std::string to = lines.cells(rt_.display.DEF_ATTR);
    put_attributes(to, attributes(from));
    change_line(ChangeKind::kRepeat, to);
    const long next = lines.recno();

    // The window one line on, its new working line drawn from the table.
    long below = 0;
    if (shown.back() < lines.last()) {
        lines.go(shown.back());
        lines.skip(1);
        if (!lines.at_end()) below = lines.recno();
    }
    Console& con = rt_.con;
    con.SETCOLOR(HELP_CONT);
    SCROLL(con, kFirstRow, 1, kLastRow, 72, 1);
    shown.erase(shown.begin());
    if (shown.empty() || shown.front() != next) shown.assign(1, next);
    if (below != 0) {
        shown.push_back(below);
        draw_line(kFirstRow + static_cast<int>(shown.size()) - 1);
    }
    lines.go(next);
    AT_TOP = true;
    draw_line(kFirstRow);
}

// F9: after "Y", the working line's characters in the default attribute.
void ColourEditor::remove_attributes() {
    if (!working_line_open(49, "Sorry, can't color a topic")) return;
    Console& con = rt_.con;
    const std::string text = working_line();
    {
        SavedRect under(con, 24, 50, 24, kCols - 1);
        con.say(24, 50, "      Remove attributes (Y/-)?", attr(kBlinking));
        const int key = con.INKEY(0);
        if (key == 'Y' || key == 'y') {
            std::string plain = text;
            fill_attributes(plain, static_cast<char>(rt_.display.DEF_ATTR));
            change_line(ChangeKind::kRemoval, plain);
            draw_line(kFirstRow);
        }
    }
    con.SETCOLOR(HELP_CONT);
}

void ColourEditor::edit_line() {
    if (!working_line_open(50, "Sorry, can't edit a topic")) return;
    Console& con = rt_.con;
    // F1 does nothing while the line is edited; the cursor, the colours and
    // the insert indicator come back however the edit ends.
    struct EditScope {
        Console& con;
        Console::KeyProc f1 = con.bound(key::kF1);
        std::string colours = con.SETCOLOR("W/N,W/N,,,W/N");
        bool cursor = con.cursor_setting();
        bool indicator = con.status_display();
        ~EditScope() {
            con.set_status_display(indicator);
            con.set_cursor_setting(cursor);
            con.SETCOLOR(colours);
            con.SET_KEY(key::kF1, f1);
        }
    };
    {
        EditScope scope{con};
        con.SET_KEY(key::kF1, {});
        set_panel(Mode::kEditing);
        show_message(EDI_MSG);
        show_status("Editing  ");
        const std::string cells = working_line();
        std::string text = characters(cells);
        const std::string before = text;
        con.set_status_display(true);
        con.set_cursor_setting(true);
        READ(con, {{kFirstRow, 1, &text, "M_LINE"}}, "EDITHELP");
        if (text != before) {
            // Each colour stays in its column, whatever moved the characters.
            std::string edited = cells;
            put_characters(edited, text);
            change_line(ChangeKind::kEdit, edited);
        }
    }
    show_message("");
    show_status("Scrolling");
    set_panel(Mode::kScrolling);
    redraw_working_line();
}

}  // namespace tipsmith
