/*
 * Tests the help viewer's topic menu in two ways. Most tests load topics, press F1 with a scripted
 * key list and check the recorded screen shots: the box's frame, title, list window, footer and
 * shadow, and how the highlight moves. The last two call HLP directly, first reading the key with
 * con.INKEY(0) and then passing a pick mode and an item number, to check the action it returns and
 * any tone. highlighted_row finds the highlight by its attribute alone, so it depends on kSelected
 * being unique in column 22.
 */
#include "viewer/topic_menu.h"

#include "platform/console/keys.h"
#include "platform/console/pick_list.h"
#include "support/probe_keys.h"
#include "support/screen_strings.h"
#include "viewer_fixture.h"

namespace tipsmith {
namespace {

using testing::numbered_topics;
using testing::rule;
using testing::text_at;
using testing::ViewerTest;

// Attribute bytes the menu's cells are compared against; kSelected marks the highlighted list row.
constexpr std::uint8_t kBorder = 0x71, kTitle = 0x5E, kItem = 0x7F, kSelected = 0x6F;

// Pads by byte count, so `inside` must be plain one-byte text of at most 36 characters to fill the
// 36 columns between the bars.
std::string framed(const std::string& inside) {
    return "║" + inside + std::string(36 - inside.size(), ' ') + "║";
}
// The menu box, columns 21 to 58, for a list window of `rows` rows.
std::vector<std::string> menu_rows(const std::vector<std::string>& items, int rows) {
    // Three header rows, `rows` list rows and five footer rows, so the box is rows + 8 lines high:
    // 13 for five topics, 21 for a full window of 13.
    std::vector<std::string> out = {rule("╔", "═", "╗", 36),
                                    framed("            "
                                           " HELP TOPICS "),
                                    rule("╟", "─", "╢", 36)};
    for (int r = 0; r < rows; ++r) out.push_back(framed(r < (int)items.size() ? items[r] : ""));
    out.push_back(rule("╟", "─", "╢", 36));
    out.push_back(framed("   Highlight your selection then"));
    // Written out whole because the arrow characters take several bytes each, which would throw
    // off framed's byte-based padding; it is still 36 columns inside.
    out.push_back("║      press <◄─┘>, or press         ║");
    out.push_back(framed("    <Esc> to finish using Help."));
    out.push_back(rule("╚", "═", "╝", 36));
    return out;
}

// Rows 5 to 17 are the list window's thirteen possible rows, and column 22 is the first cell
// inside the left border; -1 means no row is highlighted.
int highlighted_row(const Screen& s) {
    for (int r = 5; r <= 17; ++r)
        if (s.at(r, 22).attr == kSelected) return r;
    return -1;
}

struct TopicMenuTest : ViewerTest {
    // An empty key sends F1 straight to the menu instead of a topic.
    TopicMenuTest() { rt.HLP_VAR = ""; }
};

TEST_F(TopicMenuTest, BoxForFiveTopics) {
    load(numbered_topics(5));
    press_f1({key::kEsc});
    ASSERT_EQ(shot_count(), 1u);
    const Screen& s = shot(0);
    const auto want = menu_rows({"Topic 1", "Topic 2", "Topic 3", "Topic 4", "Topic 5"}, 5);
    // Thirteen rows starting at row 2 end at row 14, so the shadow row is 15.
    ASSERT_EQ(want.size(), 13u);  // rows 2 to 14
    for (int r = 0; r < 13; ++r) EXPECT_EQ(text_at(s, 2 + r, 21, 38), want[r]) << "row " << 2 + r;
    // The shadow darkens row 15 but keeps the caller's characters there.
    EXPECT_EQ(s.at(15, 30).ch, caller.at(15, 30).ch);  // nothing below the box but its shadow
    EXPECT_EQ(s.at(2, 21).attr, kBorder);
    EXPECT_EQ(s.at(11, 25).attr, kBorder);
    EXPECT_EQ(s.at(3, 34).attr, kTitle);
    EXPECT_EQ(s.at(3, 46).attr, kTitle);
    EXPECT_EQ(s.at(3, 47).attr, kBorder);
    EXPECT_EQ(s.at(5, 22).attr, kSelected);
    EXPECT_EQ(s.at(5, 57).attr, kSelected);
    EXPECT_EQ(s.at(6, 22).attr, kItem);
    // The shadow: two columns right of the box, one row below it, characters kept.
    for (auto [r, c] : {std::pair{3, 59}, {14, 60}, {15, 23}, {15, 60}}) {
        // Shadow cells take attribute 8; only the attribute changes.
        EXPECT_EQ(s.at(r, c).attr, 8) << r << "," << c;
        EXPECT_EQ(s.at(r, c).ch, caller.at(r, c).ch);
    }
    // These two cells lie just outside the shadow, which starts one row below the top and two
    // columns right of the left edge, so they keep attribute 7.
    EXPECT_EQ(s.at(2, 59).attr, 7);
    EXPECT_EQ(s.at(15, 22).attr, 7);
    // Closing the menu restores the caller's screen exactly.
    EXPECT_TRUE(con.screen().cells == caller.cells);
}

// From 14 topics on, the window stops at 13 rows and scrolls, so 14 and 30 topics draw the same
// box.
TEST_F(TopicMenuTest, BoxForFourteenAndMoreTopics) {
    for (int n : {14, 30}) {
        SCOPED_TRACE(n);
        load(numbered_topics(n));
        press_f1({key::kCtrlPgDn, key::kEsc});
        ASSERT_EQ(shot_count(), 2u);
        std::vector<std::string> first, last;
        for (int i = 1; i <= 13; ++i) first.push_back("Topic " + std::to_string(i));
        // The last window after Ctrl-PgDn: for n = 30 it holds topics 18 to 30.
        for (int i = n - 12; i <= n; ++i) last.push_back("Topic " + std::to_string(i));
        const auto want = menu_rows(first, 13);
        ASSERT_EQ(want.size(), 21u);  // rows 2 to 22
        for (int r = 0; r < 21; ++r)
            EXPECT_EQ(text_at(shot(0), 2 + r, 21, 38), want[r]) << "row " << 2 + r;
        const auto end = menu_rows(last, 13);
        // Indices 3 to 15 are the list rows only, screen rows 5 to 17.
        for (int r = 3; r < 16; ++r) EXPECT_EQ(text_at(shot(1), 2 + r, 21, 38), end[r]);
        // Ctrl-PgDn leaves the highlight on the last topic, at the window's bottom row.
        EXPECT_EQ(highlighted_row(shot(1)), 17);
        EXPECT_EQ(shot(0).at(23, 30).attr, 8);
    }
}

TEST_F(TopicMenuTest, LetterJumpWrapsAndEnterOpensTheTopic) {
    load({{"Apple", "", {"about apples"}},
          {"banana", "", {}},
          {"Cherry", "", {}},
          {"apricot", "", {"about apricots"}},
          {"Blueberry", "", {}}});
    press_f1({'a', 'g', 'A', 'a', 'b', 'B', key::kEnter, key::kEsc});
    ASSERT_EQ(shot_count(), 8u);
    // Screen row of the highlight before the first key and after each letter.
    const int want[] = {5, 8, 8, 5, 8, 9, 6};
    // Trace: Apple (5); 'a' jumps to apricot (8); 'g' matches nothing (8); 'A' wraps round to
    // Apple (5); 'a' back to apricot (8); 'b' to Blueberry (9); 'B' wraps to banana (6). Case is
    // ignored, and Enter then opens banana.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(highlighted_row(shot(i)), want[i]) << "shot " << i;
    EXPECT_EQ(text_at(shot(7), 4, 4, 9), "banana   ");
}

// The list's own keys (the cursor keys, letters) and the menu's table (Del,
// Alt-0, Enter, Esc) act; any other key leaves the menu as it was and sounds
// nothing.
TEST_F(TopicMenuTest, OnlyTheListsKeysAndTheMenusTableAct) {
    load(numbered_topics(5));
    std::vector<int> acting = {key::kUp,   key::kDown, key::kPgUp,     key::kPgDn,
                               key::kHome, key::kEnd,  key::kCtrlPgUp, key::kCtrlPgDn,
                               key::kDel,  key::kAlt0, key::kEnter,    key::kEsc};
    // Letters in both cases are letter jumps, so they are left out of the probe.
    for (int c = 'a'; c <= 'z'; ++c) acting.insert(acting.end(), {c, c - 'a' + 'A'});
    press_f1({key::kDown, key::kEsc});
    // The frames of a run without the probe key, used as the reference for each probe run.
    const std::vector<Screen> without = backend.frames;
    for (int k : testing::probe_keys_except(acting)) {
        backend.tones.clear();
        press_f1({key::kDown, k, key::kEsc});
        EXPECT_TRUE(testing::one_repeat_more(without, backend.frames)) << "key " << k;
        EXPECT_TRUE(backend.tones.empty()) << "key " << k;
    }
}

TEST_F(TopicMenuTest, EndsBeepHomeAndEndDoNothing) {
    load(numbered_topics(3));
    press_f1({key::kUp, key::kHome, key::kEnd, key::kCtrlPgDn, key::kDown, key::kPgDn,
              key::kCtrlHome, key::kEsc});
    // One beep each for Up on the first item, Down on the last and PgDn on the last; Home and End
    // sound nothing.
    const std::vector<ToneRecord> beeps = {{100, 1}, {100, 1}, {100, 1}};
    EXPECT_EQ(backend.tones, beeps);
    EXPECT_EQ(highlighted_row(shot(3)), 5);  // Home and End left it on the first
    // With three topics, Ctrl-PgDn puts the highlight on row 7.
    EXPECT_EQ(highlighted_row(shot(4)), 7);
    EXPECT_EQ(highlighted_row(shot(7)), 5);
}

TEST_F(TopicMenuTest, AnEmptyNameEndsTheList) {
    // The second name is all blanks, so it loads as an empty name and ends the list, and the menu
    // shows only First.
    load({{"First", "", {}}, {"   ", "", {}}, {"Third", "", {}}});
    press_f1({key::kCtrlPgDn, key::kEnter, key::kPgDn, key::kEsc});
    const Screen& menu = shot(1);
    EXPECT_EQ(text_at(menu, 5, 22, 5), "First");
    EXPECT_EQ(text_at(menu, 6, 22, 5), "     ");
    EXPECT_EQ(text_at(menu, 7, 22, 5), "     ");
    EXPECT_EQ(text_at(shot(2), 4, 4, 5), "First");
    // Paging still reaches the topics after it.
    EXPECT_EQ(text_at(shot(3), 4, 66, 3), "  2");
}

TEST_F(TopicMenuTest, NoTopicsEndsTheViewerAtOnce) {
    load({});
    // With no topics nothing is drawn at all.
    press_f1({});
    EXPECT_EQ(shot_count(), 0u);
    EXPECT_TRUE(con.screen().cells == caller.cells);
}

TEST_F(TopicMenuTest, AltF1ReturnsToTheMenuOnTheChosenTopic) {
    load(numbered_topics(30));
    rt.HLP_VAR = "k15;";
    press_f1({key::kAltF1, key::kDown, key::kEnter, key::kAltF1, key::kEsc});
    ASSERT_EQ(shot_count(), 5u);
    EXPECT_EQ(text_at(shot(0), 4, 4, 8), "Topic 15");
    // The highlight on the middle row of the window, topic 15.
    EXPECT_EQ(highlighted_row(shot(1)), 11);
    EXPECT_EQ(text_at(shot(1), 11, 22, 8), "Topic 15");
    EXPECT_EQ(text_at(shot(1), 5, 22, 7), "Topic 9");
    // Down then Enter opens topic 16, and the second Alt-F1 centres the window on topic 16 in the
    // same way.
    EXPECT_EQ(text_at(shot(3), 4, 4, 8), "Topic 16");
    EXPECT_EQ(highlighted_row(shot(4)), 11);
    EXPECT_EQ(text_at(shot(4), 11, 22, 8), "Topic 16");
    EXPECT_TRUE(con.screen().cells == caller.cells);
}

TEST_F(TopicMenuTest, AltZeroCapturesAndTheMenuStays) {
    load(numbered_topics(3));
    int captures = 0;
    rt.GRABSCREEN = [&](Runtime&) { ++captures; };
    press_f1({key::kAlt0, key::kDown, key::kEsc});
    // Alt-0 calls GRABSCREEN once, and the Down that follows still moves the highlight, so the
    // menu stayed open.
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(highlighted_row(shot(2)), 6);
}

TEST_F(ViewerTest, HlpActions) {
    struct Case {
        PickMode mode;
        int key;
        PickAction action;
        bool tone;
    };
    // Hitting an end goes on with one tone; with a key, Enter selects, Esc aborts, a letter of
    // either case jumps, and any other key goes on silently.
    const Case cases[] = {
        {PickMode::kIdle, key::kEnter, PickAction::kGoOn, false},
        {PickMode::kHitTop, key::kUp, PickAction::kGoOn, true},
        {PickMode::kHitBottom, key::kPgDn, PickAction::kGoOn, true},
        {PickMode::kKey, key::kEnter, PickAction::kSelect, false},
        {PickMode::kKey, key::kEsc, PickAction::kAbort, false},
        {PickMode::kKey, 'g', PickAction::kLetter, false},
        {PickMode::kKey, 'Z', PickAction::kLetter, false},
        {PickMode::kKey, '5', PickAction::kGoOn, false},
        {PickMode::kKey, key::kHome, PickAction::kGoOn, false},
        {PickMode::kKey, key::kDel, PickAction::kGoOn, false},
        {PickMode::kKey, key::kAlt0, PickAction::kGoOn, false},
    };
    rt.GRABSCREEN = [](Runtime&) {};  // the capture itself is tested on its own
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + "/" + std::to_string(c.key));
        backend.tones.clear();
        backend.keys({c.key});
        // HLP acts on the key that INKEY has just taken from the script.
        con.INKEY(0);
        EXPECT_EQ(HLP(rt, c.mode, 1), c.action);
        EXPECT_EQ(backend.tones.size(), c.tone ? 1u : 0u);
    }
}

TEST_F(ViewerTest, HlpDeletesACaptureOnlyWhenAllowedAndConfirmed) {
    areas.create("CAPTURES", {{"SUBJECT", 'C', 30, 0}});
    for (const char* s : {"Main screen", "Order form"}) {
        areas.current().APPEND_BLANK();
        areas.current().REPLACE("SUBJECT", s);
    }
    const std::vector<std::string> names = {"Main screen", "Order form"};
    const std::vector<long> recnos = {1, 2};
    backend.keys({key::kDel, 'n', key::kDel, 'y'});
    con.INKEY(0);
    // Del asks first: 'n' keeps both records and the menu goes on.
    EXPECT_EQ(HLP(rt, PickMode::kKey, 2, {true, &names, &recnos}), PickAction::kGoOn);
    EXPECT_EQ(areas.current().LASTREC(), 2);
    con.INKEY(0);
    // 'y' deletes record 2, the one matching the item number passed, and ends the pick with
    // kAbort.
    EXPECT_EQ(HLP(rt, PickMode::kKey, 2, {true, &names, &recnos}), PickAction::kAbort);
    ASSERT_EQ(areas.current().LASTREC(), 1);
    areas.current().GOTO(1);
    EXPECT_EQ(areas.current().field("SUBJECT").substr(0, 11), "Main screen");
    // Alt-0 over the capture table itself starts no capture.
    int captures = 0;
    rt.GRABSCREEN = [&](Runtime&) { ++captures; };
    backend.keys({key::kAlt0});
    con.INKEY(0);
    EXPECT_EQ(HLP(rt, PickMode::kKey, 1), PickAction::kGoOn);
    EXPECT_EQ(captures, 0);
}

}  // namespace
}  // namespace tipsmith
