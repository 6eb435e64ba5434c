// The help viewer on a HELP.DAT of any content, driven by keys the input
// chooses: its first 16 bytes pick the context key and 15 keys from a table
// of the viewer's keys, the rest is HELP.DAT. The index loads (or the load
// reports a failure), help opens as F1 opens it, and after the keys some
// presses of Esc end it with the host's screen given back as it was. A
// viewer still waiting for keys after all of them is a hang. (Alt-0, the
// screen capture, is left to the captures fuzzer's table.)
#include <cstdlib>

#include "fuzz_scratch.h"
#include "platform/console/keys.h"
#include "platform/system_error.h"
#include "support/scripted_run.h"
#include "viewer/help_entry.h"
#include "viewer/host.h"

namespace {

using namespace tipsmith;

constexpr int kKeys[] = {key::kDown,     key::kUp,       key::kPgDn,  key::kPgUp, key::kHome,
                         key::kEnd,      key::kEnter,    key::kAltF1, key::kLeft, key::kRight,
                         key::kCtrlPgDn, key::kCtrlPgUp, key::kF1,    key::kEsc,  'a',
                         key::kTab};
constexpr const char* kContexts[] = {"", "k1;", "HELP", "zz"};

void paint(Console& con) {
    Screen& s = con.screen();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            s.at(r, c) = Cell{static_cast<std::uint8_t>((r * kCols + c) % 256),
                              static_cast<std::uint8_t>((r * 7 + c * 3) % 256)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string dir = fuzz::fresh_scratch();
    std::string_view input = fuzz::bytes_of(data, size);
    const std::string_view script = fuzz::take(input, 16);
    fuzz::write_file(dir + "HELP.DAT", input);

    testing::ScriptedRun run;
    Runtime& rt = run.rt;
    rt.settings.HPATH = dir;
    rt.settings.EXPLODE = false;
    rt.GRABSCREEN = [](Runtime&) {};
    try {
        LDHELPMU(rt, false);
    } catch (const SystemError&) {
        return 0;  // reported
    }
    std::vector<int> keys;
    for (std::size_t i = 1; i < script.size(); ++i)
        keys.push_back(kKeys[static_cast<unsigned char>(script[i]) % std::size(kKeys)]);
    run.backend.keys(keys);
    run.backend.keys(std::vector<int>(2 * keys.size() + 3, key::kEsc));
    rt.HLP_VAR = script.empty() ? "" : kContexts[static_cast<unsigned char>(script[0]) % 4];

    paint(run.con);
    const Screen caller = run.con.screen();
    try {
        HELP(rt);
    } catch (const ScriptExhausted&) {
        std::abort();  // still waiting after every Esc
    }
    if (run.con.screen().cells != caller.cells) std::abort();
    return 0;
}
