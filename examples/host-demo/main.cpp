// host-demo: the order form of an imaginary order-entry application with
// context help on F1, as a developer links the Tipsmith help viewer.
//
//   host-demo [PATH=dir/] [MONO=ON] [EXPLODE=OFF] [SHADOW=OFF] ...
//
// The help files (HELP.DAT and palette.hlp) are taken from PATH=, or from
// the current directory.
#include <cstdio>
#include <string>
#include <vector>

#include <tipsmith/viewer.h>

#include "order_form.h"

int main(int argc, char** argv) {
    std::string error;
    auto terminal = tipsmith::TerminalBackend::open(&error);
    if (!terminal) {
        std::fprintf(stderr, "host-demo: %s\n", error.c_str());
        return 1;
    }
    tipsmith::Console con(*terminal);
    tipsmith::WorkAreas areas;
    tipsmith::Runtime rt(con, areas);

    // The host's part of the help contract: the settings, the index loaded
    // before F1 is first used, and F1 bound to HELP.
    rt.settings = tipsmith::read_help_options({argv + 1, argv + argc}, con.ISCOLOR());
    tipsmith::LDHELPMU(rt, false);
    tipsmith::bind_help_key(rt);

    try {
        orderdesk::OrderForm(rt).run();
    } catch (const tipsmith::ProgramExit& e) {
        // The user left while the terminal was too small, or it went away;
        // the terminal is already restored.
        return e.status;
    }

    con.SETCOLOR("");
    con.clear_screen();
    con.present();
    return 0;
}
