#include "screen_kit/help_file_wait.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/console/keys.h"
#include "platform/system_error.h"
#include "screen_kit/frames.h"
#include "screen_kit/saved_rect.h"

namespace tipsmith {
namespace {

// Asks whether to try again. True: try again. `why` names a refusal that is
// not another process's hold (a file the user may not open, say).
bool ask_again(Console& con, const std::string& why) {
    SavedRect under(con, 10, 26, 15, 52);
    con.box(10, 26, 15, 52, frames::kSingleBox);
    con.say(11, 29, "HELP file unavailable");
    if (!why.empty()) {
        const std::string shown = why.substr(0, 25);
        con.say(12, 27 + static_cast<int>(25 - shown.size()) / 2, shown);
    }
    con.say(13, 29, "Press <Esc> to abort,");
    con.say(14, 28, "<Spacebar> to try again");
    return con.INKEY(0) != key::kEsc;
}

}  // namespace

bool with_help_file(Runtime& rt, const std::function<void()>& op) {
    int DELAY = 5;
    for (;;) {
        constexpr int kOpened = -1;
        int refused = kOpened;  // else the errno of the refusal, 0 when unknown
        const bool handled = rt.guarded([&] {
            refused = kOpened;
            try {
                op();
            } catch (const SystemError& e) {
                if (!e.neterr) throw;
                refused = e.os_error;
            }
        });
        if (!handled) return false;
        if (refused == kOpened) return true;
        // A hold ends when its holder lets go: worth waiting for. A file the
        // user may not open stays so: the box asks at once and says why.
        const bool held = refused == EWOULDBLOCK || refused == 0;
        if (held && DELAY > 0) {
            rt.con.INKEY(1);
            --DELAY;
            continue;
        }
        if (!ask_again(rt.con, held ? std::string() : std::strerror(refused))) return false;
        DELAY = 5;
    }
}

}  // namespace tipsmith
