// One re-tagging pass as a whole process: loads the palette of the help
// directory given (as start-up does), which re-tags its HELP.DAT when the
// help-body attribute changed. The benchmark flips that attribute before
// every run.
#include <iostream>
#include <string>

#include "palette/palette.h"
#include "support/scripted_run.h"

int main(int argc, char** argv) {
    using namespace tipsmith;
    if (argc != 2) {
        std::cerr << "usage: retag_pass HELP_DIR/\n";
        return 2;
    }
    testing::ScriptedRun scripted;
    auto& [backend, con, areas, rt] = scripted;
    rt.settings.HPATH = argv[1];
    try {
        DISKATTRIB(rt, RW::kRead, false);
    } catch (const SystemError& e) {
        std::cerr << "retag_pass: " << e.info << ": " << e.d1 << "\n";
        return 1;
    }
    return 0;
}
