// `tipsmith rewrite` on a HELP.DAT of any content (the first 8 bytes of the
// input are palette.hlp, so the re-tagging pass runs as often as not): it
// exits 0 having written HELP.TXT, or non-zero with HELP.DAT as it was and
// no HELP.TXT.
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/batch.h"
#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tipsmith;
    const std::string dir = fuzz::fresh_scratch();
    std::string_view input = fuzz::bytes_of(data, size);
    fuzz::write_file(dir + "palette.hlp", fuzz::take(input, 8));
    fuzz::write_file(dir + "HELP.DAT", input);
    std::ostringstream err;
    const int status = batch_rewrite({"PATH=" + dir}, err, false);
    const bool wrote_text = std::filesystem::exists(dir + "HELP.TXT");
    if (status == 0 ? !wrote_text : wrote_text || fuzz::read_file(dir + "HELP.DAT") != input)
        std::abort();
    return 0;
}
