#include "viewer/topic_menu.h"

#include <algorithm>

#include "platform/console/keys.h"
#include "platform/console/pick_list.h"
#include "platform/tables/work_areas.h"
#include "screen_kit/frames.h"
#include "screen_kit/screen_keys.h"
#include "screen_kit/window_effects.h"
#include "viewer/capture_table.h"
#include "viewer/grab.h"
#include "viewer/help_viewer.h"

namespace tipsmith {
namespace {

std::string current_alias(WorkAreas& areas) {
    return areas.in_use() ? areas.current().alias() : std::string();
}

// Del in the capture list: true when the list is to end (the deletion was
// confirmed, whether or not a record went).
bool delete_listed_capture(Runtime& rt, int item, const HlpList& list) {
    if (!list.CAN_DELETE || list.CAPFILES == nullptr || list.RECNOS == nullptr ||
        !rt.areas.in_use())
        return false;
    if (item < 1 || item > static_cast<int>(list.CAPFILES->size()) ||
        list.CAPFILES->size() != list.RECNOS->size())
        return false;
    const auto i = static_cast<std::size_t>(item - 1);
    return delete_capture(rt, rt.areas.current(), (*list.RECNOS)[i], (*list.CAPFILES)[i]) !=
           CaptureDeletion::kDeclined;
}

}  // namespace

PickAction HLP(Runtime& rt, PickMode mode, int item, const HlpList& list) {
    if (mode == PickMode::kIdle) return PickAction::kGoOn;
    if (mode == PickMode::kHitTop || mode == PickMode::kHitBottom) {
        rt.con.TONE(100, 1);
        return PickAction::kGoOn;
    }
    // One mode, the list's; a letter with no row of its own moves to the
    // next item it begins, other keys are the pick list's or ignored.
    enum class Mode { kList };
    const Mode m = Mode::kList;
    PickAction action = PickAction::kGoOn;
    const ScreenKeys<Mode> keys({
        {m, key::kDel,
         [&] {
             if (delete_listed_capture(rt, item, list)) action = PickAction::kAbort;
         }},
        {m, key::kAlt0,
         [&] {
             if (current_alias(rt.areas) != captures::kAlias) run_capture(rt);
         }},
        {m, key::kEnter, [&] { action = PickAction::kSelect; }},
        {m, key::kEsc, [&] { action = PickAction::kAbort; }},
    });
    const int k = rt.con.LASTKEY();
    if (!keys.act(m, k) && ((k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z')))
        action = PickAction::kLetter;
    return action;
}

int HelpViewer::topic_menu() {
    Console& con = rt.con;
    const Settings& s = rt.settings;
    const int NO_TOPICS = std::max(rt.index.NO_TOPICS, 0);
    T = 2, L = 21, R = 58;
    B = NO_TOPICS > 13 ? 22 : NO_TOPICS + 9;
    SCR_HINDEX = con.SAVESCREEN(T, L, B + 1, R + 2);

    con.SETCOLOR(INDEX_BORD);
    if (s.EXPLODE)
        EXPLODEBOX(con, T, L, B, R, frames::kDoubleBox, s.EXPL_IN, s.EXPL_DL);
    else
        con.box(T, L, B, R, frames::kDoubleBox);
    if (s.SHADOW) SHADBOX(con, T, L, B, R);
    con.box(T + 2, L, B - 4, R, frames::kDividers);
    con.SETCOLOR(INDEX_HEAD);
    con.say(T + 1, L + 13, " HELP TOPICS ");
    con.SETCOLOR(INDEX_BORD);
    con.say(B - 3, L + 4, "Highlight your selection then");
    con.say(B - 2, L + 7, "press <\x11\xC4\xD9>, or press");
    con.say(B - 1, L + 5, "<Esc> to finish using Help.");

    REL_POS = (B - T - 7) / 2;
    if (CHOICE < REL_POS) REL_POS = CHOICE;
    CAN_DELETE = false;
    con.SETCOLOR(INDEX_CONT);
    int chosen = 0;
    if (B - 5 >= T + 3) {
        const HlpList list{CAN_DELETE, nullptr};
        chosen = pick_list(
            con, {T + 3, L + 1, B - 5, R - 1}, rt.index.TOPIC,
            [&](PickMode mode, int item, int) { return HLP(rt, mode, item, list); },
            CHOICE == 0 ? 1 : CHOICE, REL_POS);
    }
    con.RESTSCREEN(T, L, B + 1, R + 2, SCR_HINDEX);
    return chosen;
}

}  // namespace tipsmith
