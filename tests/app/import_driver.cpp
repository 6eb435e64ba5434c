// The capture import driven on a scripted console, for the crash-consistency
// test to kill. HELP.DAT in DIR is opened for writing as the colour editor
// opens it, and the import answers:
//
//   import_driver DIR insert RECORD  the working line on RECORD; the first
//                                    capture of CAPTURES.DBF placed where it
//                                    opens, one blank line above, none below
//   import_driver DIR delete         the first capture deleted from the list
//
// The byte 'w' on standard output says the part under test begins (the
// "Working... please wait" box of the insertion, or the deletion's
// question as it is answered). Exit status 0 once the import is over, 1
// (with the reason on standard error) when it failed, 2 for a wrong call.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "capture/capture_import.h"
#include "platform/console/keys.h"
#include "support/scripted_run.h"
#include "viewer/topic_index.h"

namespace {

using namespace tipsmith;

// Tells the parent once when a screen showing `text` is presented.
class SignallingBackend : public ScriptedBackend {
  public:
    explicit SignallingBackend(std::string text) : text_(std::move(text)) {}

    void present(const Screen& screen) override {
        ScriptedBackend::present(screen);
        if (signalled_ || screen.dump().find(text_) == std::string::npos) return;
        signalled_ = true;
        while (::write(STDOUT_FILENO, "w", 1) < 0 && errno == EINTR) {
        }
    }

  private:
    std::string text_;
    bool signalled_ = false;
};

int usage() {
    std::cerr << "usage: import_driver DIR insert RECORD | import_driver DIR delete\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string mode = argv[2];
    const bool insert = mode == "insert" && argc == 4;
    if (!insert && !(mode == "delete" && argc == 3)) return usage();
    try {
        testing::BasicScriptedRun<SignallingBackend> scripted(insert ? "Working... please wait"
                                                                     : "Please confirm - delete");
        auto& [backend, con, areas, rt] = scripted;
        areas.set_deleted_hidden(true);
        rt.settings.HPATH = std::string(argv[1]) + "/";
        if (!USEHELP(rt, false, OpenMode::Exclusive)) {
            std::cerr << "HELP.DAT not opened\n";
            return 1;
        }
        if (insert) {
            areas.current().GOTO(std::atol(argv[3]));
            backend.keys({key::kEnter, key::kEnter, key::kPgDn});
        } else {
            backend.keys({key::kDel, 'Y'});  // the list ends after a deletion
        }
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
