/*
 * Reads the captures and shows them as a list. read_captures walks the table from the top and
 * skips deleted records. Each record goes through read_capture, its subject through shown_subject,
 * and each subject is padded to 40 characters. capture_list draws a box whose height follows the
 * number of captures. It then runs a pick list whose every event goes to HLP, together with the
 * subjects and their record numbers.
 */
#include "capture/capture_list.h"

#include <algorithm>

#include "platform/console/pick_list.h"
#include "platform/tables/table.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/frames.h"
#include "screen_kit/window_effects.h"
#include "viewer/capture_table.h"
#include "viewer/own_help.h"
#include "viewer/topic_menu.h"

namespace tipsmith {

namespace {

constexpr ColourPair kBox{"B/W", "W/N"};
constexpr ColourPair kTitle{"R/W", "W/N"};
constexpr ColourPair kHints{"W+/W", "W+/N"};
constexpr ColourPair kEntries{"N/W,W+/R,,,N/W", "W/N,N/W,,,W/N"};

constexpr int kSubjectWidth = 40;

}  // namespace

// Leaves the pointer at the top, so the caller does not depend on where the walk ended.
std::vector<CaptureRecord> read_captures(Table& t) {
    std::vector<CaptureRecord> out;
    for (t.GO_TOP(); !t.eof(); t.SKIP()) {
        if (t.DELETED()) continue;
        Capture c = read_capture(t);
        CaptureRecord r{t.RECNO(), shown_subject(c.SUBJECT), c.DEPTH, c.WIDTH, std::move(c.IMAGE)};
        // Shorter subjects are padded to 40 characters; longer ones are kept whole.
        if (r.SUBJECT.size() < kSubjectWidth) r.SUBJECT.resize(kSubjectWidth, ' ');
        out.push_back(std::move(r));
    }
    t.GO_TOP();
    return out;
}

int capture_list(Runtime& rt, const std::vector<std::string>& CAPFILES,
                 const std::vector<long>& recnos, int CHOICE, const std::string& strip) {
    Console& con = rt.con;
    const Settings& s = rt.settings;
    const int NO_BINS = static_cast<int>(CAPFILES.size());
    const int T = 2, L = 18, R = 60;
    // The box grows with the count up to 14 captures: with 3 captures B is 11, and the entry rows
    // T + 3 to B - 4 are 5 to 7. With 15 or more, B stays at 22 and the entry rows are 5 to 18.
    const int B = NO_BINS > 14 ? 22 : NO_BINS + 8;

    const std::string old = con.SETCOLOR(kBox.pick(rt));
    if (s.EXPLODE)
        EXPLODEBOX(con, T, L, B, R, frames::kDoubleBox, s.EXPL_IN, s.EXPL_DL);
    else
        con.box(T, L, B, R, frames::kDoubleBox);
    if (s.SHADOW) SHADBOX(con, T, L, B, R);
    // Divider lines at rows T + 2 and B - 3 set off the title and the two hint rows from the
    // entries.
    con.box(T + 2, L, B - 3, R, frames::kDividers);
    con.SETCOLOR(kTitle.pick(rt));
    con.say(T + 1, L + 12, " CAPTURED PANELS ");
    con.SETCOLOR(kHints.pick(rt));
    con.say(B - 2, L + 2, "Highlight your selection then press \x11\xC4\xD9");
    con.say(B - 1, L + 2, "else <Del> to delete or <Esc> to abort.");
    // The caller's key legend is drawn only when one is passed in.
    if (!strip.empty()) con.RESTSCREEN(23, 0, 24, kCols - 1, strip);

    const HlpList list{true, &CAPFILES, &recnos};
    const OwnHelpKey own_help(rt, "capturelist");
    con.SETCOLOR(kEntries.pick(rt));
    // CHOICE gives the entry highlighted first. The result is returned exactly as pick_list gives
    // it.
    const int chosen = pick_list(
        con, {T + 3, L + 1, B - 4, R - 1}, CAPFILES,
        [&](PickMode mode, int item, int) { return HLP(rt, mode, item, list); }, CHOICE);
    // Only the colour is restored; the box stays on screen for the caller to wipe.
    con.SETCOLOR(old);
    return chosen;
}

}  // namespace tipsmith
