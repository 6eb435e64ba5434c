// Memory files (ERROR.MEM, COLPAD.HLP) of any content: restoring one either
// reports the damage or gives variables read as saving writes them, so that
// saving them again and restoring gives the same variables; and the colour
// grid, which caches itself in COLPAD.HLP, draws from any such file.
#include <cstdlib>
#include <cstring>

#include "colours/colour_grid.h"
#include "fuzz_scratch.h"
#include "platform/system_error.h"
#include "platform/tables/memory_file.h"
#include "support/scripted_run.h"

namespace {

using namespace tipsmith;

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same(const MemVar& a, const MemVar& b) {
    if (a.name != b.name || a.type != b.type) return false;
    switch (a.type) {
        case 'C':
            return a.text == b.text;
        case 'N':
            return same_bits(a.number, b.number) && a.width == b.width && a.decimals == b.decimals;
        case 'D':
            return same_bits(a.number, b.number);
        default:
            return a.logical == b.logical;
    }
}

void check_names(const std::vector<MemVar>& vars) {
    for (const MemVar& v : vars) {
        if (v.name.size() > 10) std::abort();
        for (char c : v.name)
            if (c >= 'a' && c <= 'z') std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string dir = fuzz::fresh_scratch();
    const std::string_view input = fuzz::bytes_of(data, size);

    fuzz::write_file(dir + "ERROR.MEM", input);
    try {
        const std::vector<MemVar> vars = restore_memory_file(dir + "ERROR.MEM");
        check_names(vars);
        save_memory_file(dir + "AGAIN.MEM", vars);
        const std::vector<MemVar> again = restore_memory_file(dir + "AGAIN.MEM");
        if (again.size() != vars.size()) std::abort();
        for (std::size_t i = 0; i < vars.size(); ++i)
            if (!same(vars[i], again[i])) std::abort();
    } catch (const SystemError&) {
        // A damaged file is reported.
    }

    fuzz::write_file(dir + "COLPAD.HLP", input);
    fuzz::InScratch here;  // the grid's cache is in the current directory
    testing::ScriptedRun run;
    Runtime& rt = run.rt;
    MAKERAINBO(rt);
    return 0;
}
