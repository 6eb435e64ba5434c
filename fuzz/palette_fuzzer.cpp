// Loading the palette over a HELP.DAT of any content: the first 8 bytes of
// the input are palette.hlp, the rest HELP.DAT. The load either reports a
// failure or completes; when it re-tagged HELP.DAT, the new file keeps the
// old field descriptors (and the guard byte past them) and the same number of records.
#include <cstdlib>

#include "fuzz_scratch.h"
#include "palette/palette.h"
#include "platform/system_error.h"
#include "support/scripted_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tipsmith;
    const std::string dir = fuzz::fresh_scratch();
    std::string_view input = fuzz::bytes_of(data, size);
    fuzz::write_file(dir + "palette.hlp", fuzz::take(input, 8));
    fuzz::write_file(dir + "HELP.DAT", input);

    testing::ScriptedRun run;
    Runtime& rt = run.rt;
    rt.settings.HPATH = dir;
    try {
        DISKATTRIB(rt, RW::kRead);
    } catch (const SystemError&) {
        return 0;  // reported
    }
    const std::string after = fuzz::read_file(dir + "HELP.DAT");
    if (after == input) return 0;
    try {
        DbfFile retagged = DbfFile::open(dir + "HELP.DAT", OpenMode::ReadOnly);
        fuzz::write_file(dir + "OLD.DAT", input);
        DbfFile before = DbfFile::open(dir + "OLD.DAT", OpenMode::ReadOnly);
        // Past the first 32 bytes (count and date of the last update).
        if (retagged.header_bytes().substr(32) != before.header_bytes().substr(32) ||
            retagged.record_count() != before.record_count())
            std::abort();
    } catch (const SystemError&) {
        std::abort();  // a re-tagged database that no longer opens
    }
    return 0;
}
