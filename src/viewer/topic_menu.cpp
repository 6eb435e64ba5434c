/*
 * Shows the topic menu. HelpViewer::topic_menu draws a framed box sized to the number of topics,
 * runs a pick list of topic names with HLP as its key handler, and restores the saved screen when
 * done. When a help table is attached, "/" leaves the list for narrowed_menu. That reads a search
 * text and lists only the topics with hits; a choice there sets where the viewer arrives. Leaving
 * the search reopens the full list at the same item and row. pick_topic builds a viewer from the
 * display colours for use outside the viewer. HLP also serves the capture list, whose Del goes
 * through delete_listed_capture.
 */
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
#include "viewer/search_line.h"

namespace tipsmith {
namespace {

std::string current_alias(WorkAreas& areas) {
    return areas.in_use() ? areas.current().alias() : std::string();
}

// Del in the capture list: true when the list is to end (the deletion was
// confirmed, whether or not a record went).
bool delete_listed_capture(Runtime& rt, int item, const HlpList& list) {
    // Del does nothing unless the list allows deletion, supplies both the name and the record
    // vectors, and a table is open.
    if (!list.CAN_DELETE || list.CAPFILES == nullptr || list.RECNOS == nullptr ||
        !rt.areas.in_use())
        return false;
    // item counts from 1. Vectors of unequal size refuse the deletion rather than pair a name with
    // the wrong record.
    if (item < 1 || item > static_cast<int>(list.CAPFILES->size()) ||
        list.CAPFILES->size() != list.RECNOS->size())
        return false;
    const auto i = static_cast<std::size_t>(item - 1);
    // Every outcome except a decline ends the list, even when no record went.
    return delete_capture(rt, rt.areas.current(), (*list.RECNOS)[i], (*list.CAPFILES)[i]) !=
           CaptureDeletion::kDeclined;
}

}  // namespace

PickAction HLP(Runtime& rt, PickMode mode, int item, const HlpList& list) {
    // kIdle returns at once, before any key is read.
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
             // Alt-0 does not run the capture over the captures table itself.
             if (current_alias(rt.areas) != captures::kAlias) run_capture(rt);
         }},
        {m, key::kEnter, [&] { action = PickAction::kSelect; }},
        {m, key::kEsc, [&] { action = PickAction::kAbort; }},
    });
    const int k = rt.con.LASTKEY();
    // A letter that no binding took returns kLetter, for the pick list to jump on. Other unbound
    // keys go on.
    if (!keys.act(m, k) && ((k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z')))
        action = PickAction::kLetter;
    return action;
}

int HelpViewer::topic_menu(int start) {
    Console& con = rt.con;
    // A start of 0 keeps the CHOICE from the last time.
    if (start > 0) CHOICE = start;
    const Settings& s = rt.settings;
    const int NO_TOPICS = std::max(rt.index.NO_TOPICS, 0);
    T = 2, L = 21, R = 58;
    // For example, 5 topics give B = 14, so list rows T+3 to B-5 are rows 5 to 9, one row per
    // topic. More than 13 topics cap the box at row 22 and the list scrolls.
    B = NO_TOPICS > 13 ? 22 : NO_TOPICS + 9;
    // The saved area reaches one row below and two columns right of the box, covering the cells
    // its shadow takes.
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
    menu_prompt();

    // REL_POS puts the highlight mid-list. With B = 22 it is (22 - 2 - 7) / 2 = 6. A smaller
    // CHOICE lowers it to CHOICE.
    REL_POS = (B - T - 7) / 2;
    if (CHOICE < REL_POS) REL_POS = CHOICE;
    CAN_DELETE = false;
    con.SETCOLOR(INDEX_CONT);
    int chosen = 0;
    // "/" leaves the pick list for the search line; the whole menu comes
    // back where it was when the search is left.
    int item = CHOICE == 0 ? 1 : CHOICE;
    int row = REL_POS;
    // The loop runs only while the box has at least one list row. It repeats after each search
    // that is left without a choice.
    while (B - 5 >= T + 3) {
        const HlpList list{CAN_DELETE, nullptr};
        bool searching = false;
        chosen = pick_list(
            con, {T + 3, L + 1, B - 5, R - 1}, rt.index.TOPIC,
            [&](PickMode mode, int at, int at_row) {
                // The item and row under the highlight are kept, so that the list reopens exactly
                // there.
                if (mode == PickMode::kKey && con.LASTKEY() == '/' && help_ != nullptr) {
                    searching = true;
                    item = at, row = at_row;
                    return PickAction::kAbort;
                }
                return HLP(rt, mode, at, list);
            },
            item, row);
        // Any other end of the list, a choice or Esc, leaves the loop.
        if (!searching) break;
        chosen = narrowed_menu();
        if (chosen > 0) break;
        // narrowed_menu leaves the border colour in force, so the list colour is set again before
        // the list is redrawn.
        con.SETCOLOR(INDEX_CONT);
    }
    con.RESTSCREEN(T, L, B + 1, R + 2, SCR_HINDEX);
    return chosen;
}

void HelpViewer::menu_prompt() {
    Console& con = rt.con;
    con.SETCOLOR(INDEX_BORD);
    con.say(B - 3, L + 4, "Highlight your selection then");
    con.say(B - 2, L + 7, "press <\x11\xC4\xD9>, or press");
    con.say(B - 1, L + 5, "<Esc> to finish using Help.");
}

void HelpViewer::menu_notice(std::string_view first, std::string_view second) {
    Console& con = rt.con;
    con.SETCOLOR(INDEX_BORD);
    con.clear_rect(B - 3, L + 1, B - 1, R - 1);
    // Notices are cut to R - L - 3 cells, the same width as the search line.
    const auto fit = [this](std::string_view t) { return t.substr(0, R - L - 3); };
    con.say(B - 3, L + 2, fit(first));
    con.say(B - 2, L + 2, fit(second));
}

int HelpViewer::narrowed_menu() {
    Console& con = rt.con;
    const auto prompt_back = [&] {
        con.SETCOLOR(INDEX_BORD);
        con.clear_rect(B - 3, L + 1, B - 1, R - 1);
        menu_prompt();
    };
    menu_notice("", "<Enter> search, <Esc> leave");
    con.SETCOLOR(INDEX_BORD);
    const auto text = read_search_line(con, {B - 3, L + 2, R - L - 3}, "Search: ", search_text_);
    if (!text) {
        prompt_back();
        return 0;
    }
    // With no hit, the menu sounds a low tone and shows a notice until INKEY(HELP_WAIT) returns,
    // then goes back to the full menu.
    if (search(*text).empty()) {
        con.TONE(100, 1);
        menu_notice("No topic holds", "'" + text->shown() + "'");
        con.INKEY(HELP_WAIT);
        prompt_back();
        return 0;
    }
    // One row a topic: its name and its number of hits.
    std::vector<std::string> items;
    std::vector<std::size_t> first_hit;
    const int width = R - L - 1;
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        // Adjacent hits with the same topic form one run. Each run becomes one row, and first_hit
        // keeps the index of the run's first hit.
        if (i > 0 && hits_[i].topic == hits_[i - 1].topic) continue;
        std::size_t n = 1;
        while (i + n < hits_.size() && hits_[i + n].topic == hits_[i].topic) ++n;
        const int topic = hits_[i].topic;
        // A topic number past the end of TOPIC gets an empty name, which becomes "Topic n" below.
        std::string name = topic <= static_cast<int>(rt.index.TOPIC.size())
                               ? rt.index.TOPIC[static_cast<std::size_t>(topic - 1)]
                               : std::string();
        const std::string count = " " + std::to_string(n);
        // When the name is all spaces, find_last_not_of returns npos, and npos + 1 is 0, so the
        // whole name is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        if (name.empty()) name = "Topic " + std::to_string(topic);
        // With width 36 and count " 12", the name is padded or cut to 33 cells, so the count ends
        // flush at the row's end.
        name.resize(static_cast<std::size_t>(width) - count.size(), ' ');
        items.push_back(name + count);
        first_hit.push_back(i);
    }
    menu_notice("'" + text->shown() + "'", std::to_string(items.size()) + " topic" +
                                               (items.size() == 1 ? "" : "s") +
                                               ", <Esc> all topics");
    con.clear_rect(T + 3, L + 1, B - 5, R - 1);
    con.SETCOLOR(INDEX_CONT);
    const HlpList list{false, nullptr};
    const int chosen = pick_list(
        con, {T + 3, L + 1, B - 5, R - 1}, items,
        [&](PickMode mode, int at, int) { return HLP(rt, mode, at, list); }, 1, 0);
    prompt_back();
    if (chosen <= 0) return 0;
    // chosen counts from 1 and maps through first_hit to the topic's first hit, where the viewer
    // is to arrive.
    hit_ = first_hit[static_cast<std::size_t>(chosen - 1)];
    const SearchHit& h = hits_[hit_];
    arrival_ = {top_line_for(h.line), std::nullopt, true, false};
    return h.topic;
}

int pick_topic(Runtime& rt, int start) {
    const DisplayState& d = rt.display;
    // Entries 2 and 3 of HELP_COL are joined with a comma into a single colour value.
    HelpViewer viewer(rt,
                      {d.HELP_COL[0], d.HELP_COL[1], d.HELP_COL[2] + "," + d.HELP_COL[3],
                       d.HELP_COL[4], d.HELP_COL[5], d.HELP_ATTR[6]},
                      1, false);
    // "/" in the list searches the help lines of that table.
    if (Table* help = rt.areas.table("HELP")) {
        viewer.help_ = help;
        viewer.fields_ = HelpFields(*help);
    }
    // The colour string SETCOLOR("") returns is set again after the menu.
    const std::string colours = rt.con.SETCOLOR("");
    const int chosen = viewer.topic_menu(start);
    rt.con.SETCOLOR(colours);
    return chosen;
}

}  // namespace tipsmith
