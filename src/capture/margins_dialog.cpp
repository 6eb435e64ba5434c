/*
 * Puts up the margins box in the box colours over the panel, then reads the two one-digit fields,
 * TMARG and BMARG, in a loop until the last key is PgDn. An Esc asks for confirmation and can end
 * the loop early with false. The colour in force before the box is put back at the end, whichever
 * way the loop ends.
 */
#include "capture/margins_dialog.h"

#include "platform/console/field_editor.h"
#include "platform/console/keys.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/frames.h"
#include "screen_kit/window_effects.h"
#include "viewer/own_help.h"

namespace tipsmith {

namespace {

constexpr ColourPair kBox{"GR+/R", "W/N"};
constexpr ColourPair kFields{"W+/W,W+/B,,,W+/W", "W/N,N/W,,,W/N"};

}  // namespace

bool ask_margins(Runtime& rt, int& TMARG, int& BMARG) {
    Console& con = rt.con;
    const OwnHelpKey own_help(rt, "margins");
    const std::string old = con.SETCOLOR(kBox.pick(rt));
    con.box(10, 23, 14, 55, frames::kDoubleBox);
    con.say(14, 30, " <PgDn> when done ");
    TMARG = 1;
    BMARG = 0;
    bool confirmed = true;
    con.set_cursor_setting(true);
    // Each pass draws the label in the box colours before READ, because the fields themselves are
    // read in the field colours set just below.
    do {
        con.SETCOLOR(kBox.pick(rt));
        con.say(12, 25, "Blank lines above:   below:");
        con.SETCOLOR(kFields.pick(rt));
        READ(con, {{12, 44, &TMARG, "TMARG", "#"}, {12, 53, &BMARG, "BMARG", "#"}}, "BRINGINCAP");
        // An Esc that is answered with anything other than Y keeps the values read so far and goes
        // round the loop to READ again.
        if (con.LASTKEY() == key::kEsc) {
            // The cursor is hidden while the question is on the screen and shown again afterwards
            // for the fields.
            con.set_cursor_setting(false);
            const bool abort = FLASH(rt, "Abort panel insertion (Y/-)?", true);
            con.set_cursor_setting(true);
            if (abort) {
                confirmed = false;
                break;
            }
        }
    } while (con.LASTKEY() != key::kPgDn);
    con.set_cursor_setting(false);
    con.SETCOLOR(old);
    return confirmed;
}

}  // namespace tipsmith
