// Writes the seeds of the fuzzers whose files no batch verb makes, each by
// the code that makes it in a run, into DIR (made current):
//   CAPTURES.DBF  as Alt-0 makes it (the dummy panel first), two captures
//                 stored after it, the first of them then deleted;
//   COLPAD.HLP    the colour-code grid's cache, as the grid first drawn saves it;
//   ERROR.MEM     a variable of each kind, as the error handlers save them.
#include <unistd.h>

#include <iostream>
#include <string>

#include "colours/colour_grid.h"
#include "platform/system_error.h"
#include "platform/tables/memory_file.h"
#include "support/scripted_run.h"
#include "viewer/capture_table.h"

int main(int argc, char** argv) {
    using namespace tipsmith;
    if (argc != 2 || ::chdir(argv[1]) != 0) {
        std::cerr << "usage: make_seeds DIR (an existing directory)\n";
        return 2;
    }
    testing::ScriptedRun run;
    Runtime& rt = run.rt;
    try {
        CaptureTableScope scope(rt);
        if (!scope.open(true)) return 1;
        Table& t = scope.table();
        store_capture(t, Capture{"Order form", 2, 3,
                                 "O\x1fr\x1f"
                                 "d\x1f"
                                 "e\x70r\x70 \x70"});
        store_capture(t, Capture{"Menu bar", 1, 4,
                                 "F\x1e"
                                 "i\x1el\x1e"
                                 "e\x1e"});
        t.GOTO(2);
        t.DELETE();
        if (!scope.close()) return 1;

        MAKERAINBO(rt);
        save_memory_file(
            "ERROR",
            {MemVar::character("ERR_INFO", "open error"), MemVar::numeric("ERR_LINE", 123, 10, 2),
             MemVar::date("ERR_DATE", 2024, 2, 29), MemVar::boolean("NETERR", true)});
        return 0;
    } catch (const SystemError& e) {
        std::cerr << "make_seeds: " << e.what() << "\n";
        return 1;
    }
}
