#include "manual/printhelp.h"

#include <vector>

#include "cells/screen_primitives.h"
#include "manual/print_job.h"
#include "platform/console/field_editor.h"
#include "platform/console/keys.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/frames.h"
#include "screen_kit/saved_rect.h"
#include "screen_kit/window_effects.h"

namespace tipsmith {

namespace {

constexpr ColourPair kQuestions{"W+/W,W+/R,,,N/W", "W+/N,N/W"};
constexpr ColourPair kPrinting{"W+*/W,W+/R,,,N/W", "W+*/N,N/W"};
constexpr int kNameWidth = 8;

// The help key does nothing for the length of a scope and has its binding
// of entry again when the scope ends.
class HelpKeyOff {
  public:
    explicit HelpKeyOff(Console& con) : con_(con), kept_(con.bound(key::kF1)) {
        con_.SET_KEY(key::kF1, {});
    }
    ~HelpKeyOff() { con_.SET_KEY(key::kF1, kept_); }
    HelpKeyOff(const HelpKeyOff&) = delete;
    HelpKeyOff& operator=(const HelpKeyOff&) = delete;

  private:
    Console& con_;
    Console::KeyProc kept_;
};

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The cover questions; false when they were left with Esc.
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
    cover = default_cover();
    std::vector<Field> fields;
    for (const CoverField& f : kCoverFields)
        fields.emplace_back(f.row, f.col, &(cover.*f.value), f.name);
    for (;;) {
        READ(con, fields, "PRINTHELP");
        con.say(21, 31, " Proceed (Y/-)? ");
        const int answer = con.INKEY(0);
        if (answer == 'Y' || answer == 'y') return true;
        if (answer == key::kEsc) return false;
        con.box(7, 8, 21, 71, frames::kDouble);
    }
}

// The print file's name from the box, HPATH + name + ".PRN"; "" when the
// name is empty or begins with ".".
std::string ask_file_name(Runtime& rt) {
    Console& con = rt.con;
    std::string PFNAME(kNameWidth, ' ');
    con.SETCOLOR(kQuestions.pick(rt));
    con.box(6, 29, 8, 50, frames::kDoubleBox);
    con.say(6, 30, "Enter disk file name");
    con.set_cursor_setting(true);
    READ(con, {Field(7, 36, &PFNAME, "PFNAME", "@!")}, "PRINTHELP");
    con.set_cursor_setting(false);
    std::string name = trimmed(PFNAME);
    if (name.empty() || name.front() == '.') return "";
    name = trimmed(name.substr(0, name.find('.')));
    return rt.settings.HPATH + name + ".PRN";
}

}  // namespace

std::string PRINTHELP(Runtime& rt) {
    ProcScope proc(rt, "PRINTHELP");
    Console& con = rt.con;
    SavedRect screen(con);
    HelpKeyOff no_help(con);
    const bool KP_CURS = CURSON(con);
    const std::string colours = con.SETCOLOR("");
    con.set_cursor_setting(true);

    CoverDetails cover;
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
        if (destination.path.empty()) {
            con.set_cursor_setting(KP_CURS);
            con.SETCOLOR(colours);
            return "";
        }
    }

    con.SETCOLOR(kPrinting.pick(rt));
    con.say(21, 23, " Application manual being printed ");
    con.present();
    print_manual(rt, cover, destination);
    con.SETCOLOR(colours);
    return "";
}

}  // namespace tipsmith
