// One panel insertion as a whole process: the sample panel of a new capture
// table (3 x 60) with one blank line above, put after the middle record of
// HELP_DIR/HELP.DAT, as the capture import does it.
#include <iostream>
#include <string>

#include "capture/panel_insertion.h"
#include "platform/system_error.h"
#include "platform/tables/work_areas.h"

int main(int argc, char** argv) {
    using namespace tipsmith;
    if (argc != 2) {
        std::cerr << "usage: insert_panel HELP_DIR/\n";
        return 2;
    }
    WorkAreas areas;
    try {
        areas.USE(std::string(argv[1]) + "HELP.DAT", "HELP");
        Table& help = areas.current();
        std::string row;
        for (int i = 0; i < 60; ++i) row += {' ', '\x3F'};
        const PanelInsertion p{help.LASTREC() / 2, 1, 1, 0, {row, row, row}};
        InsertionResult r = insert_panel(help, p, 126);
        areas.close_all();
        if (!r.refusal.empty()) {
            std::cerr << "insert_panel: " << r.refusal << "\n";
            return 1;
        }
    } catch (const SystemError& e) {
        std::cerr << "insert_panel: " << e.info << ": " << e.d1 << "\n";
        return 1;
    }
    return 0;
}
