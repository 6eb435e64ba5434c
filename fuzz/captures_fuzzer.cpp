// A CAPTURES.DBF of any content: the capture table opens (or the open is
// reported), every record reads as a capture that can be shown (DEPTH 0 to
// 25, WIDTH 0 to 80, IMAGE exactly DEPTH x WIDTH cells, no control
// characters in the list), the capture list reads the same, and deleting
// the first capture, confirmed, packs the table or reports the failure.
#include <cstdlib>

#include "capture/capture_list.h"
#include "fuzz_scratch.h"
#include "platform/system_error.h"
#include "support/scripted_run.h"
#include "viewer/capture_table.h"

namespace {

using namespace tipsmith;

void check(int depth, int width, const std::string& image) {
    if (depth < 0 || depth > captures::kMaxDepth || width < 0 || width > captures::kMaxWidth ||
        image.size() != 2u * static_cast<unsigned>(depth * width))
        std::abort();
}

void check_shown(const std::string& subject) {
    for (char c : subject)
        if (static_cast<unsigned char>(c) < 32 || c == 127) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string dir = fuzz::fresh_scratch();
    fuzz::write_file(dir + "CAPTURES.DBF", fuzz::bytes_of(data, size));

    testing::ScriptedRun run;
    run.areas.set_deleted_hidden(true);
    Runtime& rt = run.rt;
    rt.settings.HPATH = dir;
    try {
        CaptureTableScope scope(rt);
        if (!scope.open(false)) return 0;
        Table& t = scope.table();
        std::vector<Capture> shown;
        for (t.GO_TOP(); !t.eof(); t.SKIP()) {
            Capture c = read_capture(t);
            check(c.DEPTH, c.WIDTH, c.IMAGE);
            check_shown(shown_subject(c.SUBJECT));
            shown.push_back(std::move(c));
        }
        const std::vector<CaptureRecord> list = read_captures(t);
        if (list.size() != shown.size()) std::abort();
        for (const CaptureRecord& r : list) {
            check(r.DEPTH, r.WIDTH, r.IMAGE);
            check_shown(r.SUBJECT);
        }
        if (!list.empty()) {
            run.backend.keys({'Y'});
            delete_capture(rt, t, list.front().recno, shown.front().SUBJECT);
        }
    } catch (const SystemError&) {
        // reported
    } catch (const ScriptExhausted&) {
        // the open failed and asked whether to retry
    }
    return 0;
}
