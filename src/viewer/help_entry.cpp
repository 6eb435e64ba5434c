#include "viewer/help_entry.h"

#include <utility>

#include "cells/screen_primitives.h"
#include "platform/console/keys.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "screen_kit/window_effects.h"
#include "viewer/help_viewer.h"
#include "viewer/topic_index.h"

namespace tipsmith {
namespace {

// The caller's colours, cursor position and cursor setting, given back
// however help ends.
struct CallerState {
    Console& con;
    std::string OLD_COLOR = con.SETCOLOR();
    int OLD_ROW = con.ROW();
    int OLD_COL = con.COL();
    bool KP_CURS = CURSON(con);
    ~CallerState() {
        con.SETCOLOR(OLD_COLOR);
        con.set_cursor_pos(OLD_ROW, OLD_COL);
        con.set_cursor_setting(KP_CURS);
    }
};

}  // namespace

void HELP(Runtime& rt, const std::string& C_P, int, const std::string&) {
    ProcScope proc(rt, "HELP");
    Cp437TextScope own_text(rt.con);
    const bool demo = C_P.rfind("DEMO", 0) == 0;
    if (!FILE(help_database(rt, demo))) return;
    // A database compiled again while the host ran has another index; one
    // open in a work area is the caller's own and is not reloaded under it.
    if (rt.areas.SELECT("HELP") == 0 && !reload_stale_index(rt, demo)) return;
    CallerState caller{rt.con};
    rt.con.set_cursor_setting(false);
    const DisplayState& d = rt.display;
    try {
        GETHELPMU(rt, d.HELP_COL[0], d.HELP_COL[1], d.HELP_COL[2] + "," + d.HELP_COL[3],
                  d.HELP_COL[4], d.HELP_COL[5], d.HELP_ATTR[6], 1, demo);
    } catch (const SystemError& e) {
        if (rt.errors) {
            rt.errors->handle(e);
            return;
        }
        FLASH(rt, e.info.substr(0, 70));
    }
}

void show_help_topics(Runtime& rt, const std::string& C_P) {
    std::string kept;
    std::swap(kept, rt.HLP_VAR);
    struct Restore {
        Runtime& rt;
        std::string& kept;
        ~Restore() { std::swap(kept, rt.HLP_VAR); }
    } restore{rt, kept};
    HELP(rt, C_P, 0, "");
}

void bind_help_key(Runtime& rt) {
    rt.con.SET_KEY(key::kF1, [&rt](const std::string& proc, int line, const std::string& var) {
        HELP(rt, proc, line, var);
    });
}

}  // namespace tipsmith
