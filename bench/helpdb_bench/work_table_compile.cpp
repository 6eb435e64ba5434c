// The compiler run step by step through its work tables, as a whole process
// on the help directory given: what the direct path of MAKEHELP is measured
// against.
#include <iostream>

#include "help_database/help_dat.h"
#include "palette/palette.h"
#include "support/scripted_run.h"
#include "work_table_makehelp.h"

int main(int argc, char** argv) {
    using namespace tipsmith;
    if (argc != 2) {
        std::cerr << "usage: work_table_compile HELP_DIR/\n";
        return 2;
    }
    testing::ScriptedRun scripted;
    auto& [backend, con, areas, rt] = scripted;
    areas.set_deleted_hidden(true);
    rt.settings.HPATH = argv[1];
    try {
        DISKATTRIB(rt, RW::kRead, false);
        testing::work_table_makehelp(rt);
        areas.close_all();
        MIXHEAD(rt, "help.dat", true);
    } catch (const SystemError& e) {
        std::cerr << "work_table_compile: " << e.info << ": " << e.d1 << "\n";
        return 1;
    }
    return 0;
}
