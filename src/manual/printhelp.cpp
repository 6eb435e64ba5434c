#include "manual/printhelp.h"

#include <algorithm>
#include <vector>

#include "cells/screen_primitives.h"
#include "manual/print_job.h"
#include "manual/print_target.h"
#include "platform/console/field_editor.h"
#include "platform/console/keys.h"
#include "platform/system_error.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/frames.h"
#include "screen_kit/saved_rect.h"
#include "screen_kit/window_effects.h"
#include "viewer/own_help.h"

namespace tipsmith {

namespace {

constexpr ColourPair kQuestions{"W+/W,W+/R,,,N/W", "W+/N,N/W"};
constexpr ColourPair kPrinting{"W+*/W,W+/R,,,N/W", "W+*/N,N/W"};
constexpr std::size_t kLongestMessage = 70;  // that a message box holds
constexpr int kHintRow = 20;                 // below the last field
constexpr int kHintCol = 10;
constexpr int kHintWidth = 60;
constexpr int kNameShown = 8;   // columns of the file name field on screen
constexpr int kNameWidth = 60;  // characters of a name it takes

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Says `lead` + `tail` in a message box until a key is pressed; a text too
// long for the box keeps the end of `tail` (a path's file name, a reason).
void tell(Runtime& rt, const std::string& lead, std::string tail = {}) {
    const std::size_t room = kLongestMessage - std::min(lead.size(), kLongestMessage - 10);
    if (tail.size() > room) tail = "..." + tail.substr(tail.size() - room + 3);
    FLASH(rt, (lead + tail).substr(0, kLongestMessage), true, true);
}

// The hint of the field being edited, on the line below the fields.
void show_hint(Console& con, const CoverField& field) {
    con.say(kHintRow, kHintCol, std::string(kHintWidth, ' '), con.colours().standard());
    con.say(kHintRow, kHintCol, std::string("e.g. ") + field.hint, con.colours().standard());
}

// The cover questions, the fields starting from `cover`; false when they
// were left with Esc.
bool ask_cover(Runtime& rt, CoverDetails& cover) {
    Console& con = rt.con;
    con.SETCOLOR(kQuestions.pick(rt));
    con.box(7, 8, 21, 71, frames::kDoubleBox);
    con.say(9, 32, "Programme Title:");
    con.say(11, 10, "Abbreviated Title:");
    con.say(12, 30, "Your Business Name:");
    con.say(14, 10, "Abbreviated Name:");
    con.say(15, 33, "Your Address:");
    con.say(18, 22, "Your Telephone, Fax & Data Numbers:");
    pad_cover(cover);
    std::vector<Field> fields;
    for (const CoverField& f : kCoverFields) {
        fields.emplace_back(f.row, f.col, &(cover.*f.value), f.name);
        fields.back().on_enter = [&con, &f] { show_hint(con, f); };
    }
    for (;;) {
        READ(con, fields, "PRINTHELP");
        if (read_ran_past_end(con)) con.clear_typeahead();
        con.say(21, 31, " Proceed (Y/-)? ");
        const int answer = con.INKEY(0);
        if (answer == 'Y' || answer == 'y') return true;
        if (answer == key::kEsc) return false;
        con.box(7, 8, 21, 71, frames::kDouble);
    }
}

// The details of the last print, or blank ones; a remembered file that
// cannot be used is said, and left alone.
CoverDetails starting_cover(Runtime& rt) {
    const RememberedCover remembered = load_remembered_cover(rt.settings.HPATH);
    if (!remembered.warning.empty()) tell(rt, "", remembered.warning);
    return remembered.details.value_or(CoverDetails{});
}

// Whether the print may go to `path`: not refused, and replacing a print
// file only when the user says so.
bool may_print_to(Runtime& rt, const std::string& path) {
    const PrintTargetCheck check = find_print_target(path, rt.settings.HPATH);
    if (!check.refused.empty()) {
        tell(rt, "", check.refused);
        return false;
    }
    if (!check.target.exists) return true;
    std::string question = " exists. Replace it (Y/-)?";
    std::string name = check.target.shown;
    if (name.size() + question.size() > kLongestMessage)
        name = "..." + name.substr(name.size() - (kLongestMessage - question.size() - 3));
    return FLASH(rt, name + question, true);
}

// The print file's name from the box, HPATH + name + ".PRN"; "" when the
// name is empty or begins with ".". The name is taken as typed (a name of
// this system: any length up to the field's, any case, dots); only the
// extension typed after its last dot is dropped.
std::string ask_file_name(Runtime& rt) {
    Console& con = rt.con;
    std::string PFNAME(kNameWidth, ' ');
    con.SETCOLOR(kQuestions.pick(rt));
    con.box(6, 29, 8, 50, frames::kDoubleBox);
    con.say(6, 30, "Enter disk file name");
    con.set_cursor_setting(true);
    Field name_field(7, 36, &PFNAME, "PFNAME");
    name_field.shown = kNameShown;
    READ(con, {name_field}, "PRINTHELP");
    if (read_ran_past_end(con)) con.clear_typeahead();
    con.set_cursor_setting(false);
    return print_file_name(rt.settings.HPATH, PFNAME);
}

}  // namespace

std::string print_file_name(const std::string& HPATH, const std::string& typed) {
    std::string name = trimmed(typed);
    if (name.empty() || name.front() == '.') return "";
    const auto dot = name.find_last_of('.');
    const auto slash = name.find_last_of('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        name = trimmed(name.substr(0, dot));
    return HPATH + name + ".PRN";
}

std::string PRINTHELP(Runtime& rt) {
    ProcScope proc(rt, "PRINTHELP");
    Console& con = rt.con;
    SavedRect screen(con);
    // F1 in the cover read and the file name's explains them.
    OwnHelpKey own_help(rt, "cover");
    const bool KP_CURS = CURSON(con);
    const std::string colours = con.SETCOLOR("");
    con.set_cursor_setting(true);

    CoverDetails cover = starting_cover(rt);
    const bool proceed = ask_cover(rt, cover);
    con.set_cursor_setting(KP_CURS);
    if (!proceed) {
        con.SETCOLOR(colours);
        return "";
    }
    trim_cover(cover);

    PrintDestination destination;
    const bool TO_PRINTER = FLASH(rt, "Send direct to Printer (Y/-)?", true);
    if (!TO_PRINTER) {
        destination.kind = PrintDestination::Kind::kFile;
        destination.path = ask_file_name(rt);
        if (destination.path.empty() || !may_print_to(rt, destination.path)) {
            con.set_cursor_setting(KP_CURS);
            con.SETCOLOR(colours);
            return "";
        }
    }

    // What was typed is remembered for the next print once it is asked for.
    try {
        remember_cover(rt.settings.HPATH, cover);
    } catch (const SystemError& e) {
        tell(rt, "Cover details not remembered: ", e.info);
    }

    con.SETCOLOR(kPrinting.pick(rt));
    con.say(21, 23, " Application manual being printed ");
    con.present();
    const bool printed = print_manual(rt, cover, destination);
    con.SETCOLOR(colours);
    if (printed && !TO_PRINTER)
        tell(rt, "Manual written to ",
             find_print_target(destination.path, rt.settings.HPATH).target.shown);
    return "";
}

}  // namespace tipsmith
