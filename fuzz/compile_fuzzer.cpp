// `tipsmith compile` on a HELP.TXT of any content: it exits 0 with a
// HELP.DAT that opens, or non-zero having made none.
#include <cstdlib>
#include <sstream>

#include "app/batch.h"
#include "fuzz_scratch.h"
#include "platform/system_error.h"
#include "platform/tables/dbf_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tipsmith;
    const std::string dir = fuzz::fresh_scratch();
    fuzz::write_file(dir + "HELP.TXT", fuzz::bytes_of(data, size));
    std::ostringstream err;
    const int status = batch_compile({"PATH=" + dir}, err, false);
    const bool made = !fuzz::read_file(dir + "HELP.DAT").empty();
    if (status != 0) {
        if (made) std::abort();
        return 0;
    }
    try {
        DbfFile::open(dir + "HELP.DAT", OpenMode::ReadOnly).close();
    } catch (const SystemError&) {
        std::abort();
    }
    return 0;
}
