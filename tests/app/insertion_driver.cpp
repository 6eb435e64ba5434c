// The capture import run to its insertion, as the crash-consistency test
// kills it: `insertion_driver DIR RECORD` opens DIR/HELP.DAT for writing as
// the colour editor does, with the working line on RECORD, and answers the
// import's screens on a scripted console: the first capture of
// DIR/CAPTURES.DBF, placed where it opens, one blank line above and none
// below. The byte 'w' on standard output says the "Working... please wait"
// box is up: the insertion starts. Exit status 0 once the import is over,
// 1 (with the reason on standard error) when it failed.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "capture/capture_import.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/console/scripted_backend.h"
#include "platform/tables/work_areas.h"
#include "runtime/runtime.h"
#include "viewer/topic_index.h"

namespace {

using namespace tipsmith;

// Tells the parent once when the insertion's box is presented.
class SignallingBackend : public ScriptedBackend {
  public:
    void present(const Screen& screen) override {
        ScriptedBackend::present(screen);
        if (signalled_ || screen.text(5, 28, 23) != " Working... please wait") return;
        signalled_ = true;
        while (::write(STDOUT_FILENO, "w", 1) < 0 && errno == EINTR) {
        }
    }

  private:
    bool signalled_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: insertion_driver DIR RECORD\n";
        return 2;
    }
    try {
        SignallingBackend backend;
        Console con{backend};
        WorkAreas areas;
        areas.set_deleted_hidden(true);
        Runtime rt{con, areas};
        rt.settings.HPATH = std::string(argv[1]) + "/";
        if (!USEHELP(rt, false, OpenMode::Exclusive)) {
            std::cerr << "HELP.DAT not opened\n";
            return 1;
        }
        areas.current().GOTO(std::atol(argv[2]));
        backend.keys({key::kEnter, key::kEnter, key::kPgDn});
        ImportWindow w;
        BRINGINCAP(rt, w, "");
        areas.close_all();
        if (backend.pending() != 0) {
            std::cerr << "the import ended before its keys were used\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
