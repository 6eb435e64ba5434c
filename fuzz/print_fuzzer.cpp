// `tipsmith print` on a HELP.DAT of any content: it exits 0 having written
// the print file (and the cover details given, remembered in cover.hlp),
// or non-zero; either way HELP.DAT is as it was and nothing else is written.
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/batch.h"
#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tipsmith;
    const std::string dir = fuzz::fresh_scratch();
    const std::string_view input = fuzz::bytes_of(data, size);
    fuzz::write_file(dir + "HELP.DAT", input);
    std::ostringstream err;
    const int status = batch_print({"PATH=" + dir, "--output=" + dir + "MANUAL.PRN",
                                    "--title=Fuzzed manual", "--business=Tipsmith"},
                                   err);
    if (fuzz::read_file(dir + "HELP.DAT") != input) std::abort();
    if (status == 0 && !std::filesystem::exists(dir + "MANUAL.PRN")) std::abort();
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const auto name = e.path().filename();
        if (name != "HELP.DAT" && name != "MANUAL.PRN" && (status != 0 || name != "cover.hlp"))
            std::abort();
    }
    return 0;
}
