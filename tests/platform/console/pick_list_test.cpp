/*
 * Tests pick_list, which shows items in a five-row window and moves a highlight with cursor and
 * paging keys. It calls a PickHandler with a mode and the current item, and the handler decides
 * whether to go on, select, abort or jump by letter. The fixture queues keys on a ScriptedBackend
 * and always appends Enter. Its recorder handler logs each (mode, item) call, selecting on Enter
 * and aborting on Esc. Helpers read back trimmed row text and the highlighted row from the console
 * screen, so each test checks both the returned item and the window's scroll position.
 */
#include "platform/console/pick_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/console/scripted_backend.h"

namespace tipsmith {
namespace {

constexpr std::uint8_t kItem = 0x7F;         // W+/W
constexpr std::uint8_t kSelected = 0x6F;     // W+/GR
// Rows 3–7 and columns 22–57 are inclusive, so right is the last column drawn and right + 1 lies
// outside.
constexpr PickWindow kWindow{3, 22, 7, 57};  // five rows of 36 columns

// Builds "Item 1" to "Item n", so each text names its 1-based index.
std::vector<std::string> numbered(int n) {
    std::vector<std::string> items;
    for (int i = 1; i <= n; ++i) items.push_back("Item " + std::to_string(i));
    return items;
}

struct PickListTest : ::testing::Test {
    PickListTest() { con.SETCOLOR("W+/W,W+/GR"); }

    // Runs the list with a handler that records its calls and chooses on Enter.
    int run(const std::vector<std::string>& items, std::vector<int> keys, int first_item = 1,
            int first_row = 0) {
        backend.keys(keys);
        backend.keys({key::kEnter});
        return pick_list(con, kWindow, items, recorder, first_item, first_row);
    }

    // The item text on window row r, trimmed.
    std::string row(int r) const {
        std::string s = con.screen().text(kWindow.top + r, kWindow.left, 36);
        // find_last_not_of gives npos on an all-blank row, and npos + 1 wraps to 0, so a blank row
        // trims to the empty string.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    // Returns the first window row whose leftmost cell has the selected colour, or -1 if no row
    // has it.
    int highlighted_row() const {
        for (int r = 0; r < 5; ++r)
            if (con.screen().at(kWindow.top + r, kWindow.left).attr == kSelected) return r;
        return -1;
    }

    ScriptedBackend backend;
    Console con{backend};
    std::vector<std::pair<PickMode, int>> calls;  // (mode, item)
    // Only kKey calls look at LASTKEY, so edge hits from movement keys always go on; the third
    // argument is ignored.
    PickHandler recorder = [this](PickMode mode, int item, int) {
        calls.push_back({mode, item});
        if (mode == PickMode::kKey && con.LASTKEY() == key::kEnter) return PickAction::kSelect;
        if (mode == PickMode::kKey && con.LASTKEY() == key::kEsc) return PickAction::kAbort;
        return PickAction::kGoOn;
    };
};

// With three items, Down then Enter chooses item 2. Rows past the list are filled in the item
// colour out to the right edge, the selection bar spans all 36 columns, and nothing is drawn
// outside the window.
TEST_F(PickListTest, DrawsTheWindowInTheColoursInForce) {
    EXPECT_EQ(run(numbered(3), {key::kDown}), 2);
    EXPECT_EQ(row(0), "Item 1");
    EXPECT_EQ(row(1), "Item 2");
    EXPECT_EQ(row(2), "Item 3");
    EXPECT_EQ(row(3), "");  // rows past the list are blank in the item colour
    EXPECT_EQ(con.screen().at(kWindow.top + 3, kWindow.right).attr, kItem);
    EXPECT_EQ(con.screen().at(kWindow.top, kWindow.left + 35).attr, kItem);
    EXPECT_EQ(con.screen().at(kWindow.top + 1, kWindow.left + 35).attr, kSelected);
    EXPECT_EQ(con.screen().at(kWindow.top, kWindow.right + 1).ch, ' ');  // nothing outside
}

TEST_F(PickListTest, MovementKeys) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int chosen;
        int top_item;  // item on the window's first row
    };
    // With 20 items and five rows, PgDn moves five items and scrolls the chosen item to the top
    // until the last page. There the window stays full with items 16–20. Ctrl-End and Ctrl-Home go
    // to the window's last and first rows without scrolling.
    const Case cases[] = {
        {"down three", {key::kDown, key::kDown, key::kDown}, 4, 1},
        {"pgdn", {key::kPgDn}, 6, 6},
        {"pgdn twice", {key::kPgDn, key::kPgDn}, 11, 11},
        {"pgdn to the end keeps the window full",
         {key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn},
         20,
         16},
        {"ctrl-pgdn", {key::kCtrlPgDn}, 20, 16},
        {"ctrl-pgdn then pgup", {key::kCtrlPgDn, key::kPgUp}, 15, 11},
        {"pgup near the top goes to the first item", {key::kDown, key::kDown, key::kPgUp}, 1, 1},
        {"ctrl-pgdn then ctrl-pgup", {key::kCtrlPgDn, key::kCtrlPgUp}, 1, 1},
        {"ctrl-end", {key::kCtrlEnd}, 5, 1},
        {"ctrl-pgdn then ctrl-home", {key::kCtrlPgDn, key::kCtrlHome}, 16, 16},
        {"up from the middle of the window", {key::kPgDn, key::kUp}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        EXPECT_EQ(run(numbered(20), c.keys), c.chosen);
        EXPECT_EQ(row(0), "Item " + std::to_string(c.top_item));
        EXPECT_EQ(highlighted_row(), c.chosen - c.top_item);
        // The list's own keys never reach the handler; only Enter does.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], std::make_pair(PickMode::kKey, c.chosen));
    }
    // Six Downs move the window by one item.
    EXPECT_EQ(run(numbered(20), std::vector<int>(6, key::kDown)), 7);
    EXPECT_EQ(row(0), "Item 3");
    EXPECT_EQ(highlighted_row(), 4);
}

// With three items, Up and PgUp at item 1 reach the handler as kHitTop, and Down and PgDn at item
// 3 as kHitBottom. Ctrl-PgDn and Ctrl-PgUp move silently. Home, End and Enter arrive as kKey,
// giving seven calls in all.
TEST_F(PickListTest, HandlerModesAtTheEndsAndForOtherKeys) {
    EXPECT_EQ(run(numbered(3), {key::kUp, key::kPgUp, key::kCtrlPgDn, key::kDown, key::kPgDn,
                                key::kHome, key::kEnd, key::kCtrlPgUp}),
              1);
    std::vector<std::pair<PickMode, int>> want = {
        {PickMode::kHitTop, 1},    {PickMode::kHitTop, 1}, {PickMode::kHitBottom, 3},
        {PickMode::kHitBottom, 3}, {PickMode::kKey, 3},    {PickMode::kKey, 3},
        {PickMode::kKey, 1}};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(run(numbered(3), {key::kDown, key::kEsc}), 0);
}

// Both queued Downs are applied before the handler is first called. Its only call is kIdle on item
// 3, once the queue is empty, and selecting there returns 3.
TEST_F(PickListTest, IdleModeOnlyWhenNoKeyIsWaiting) {
    backend.keys({key::kDown, key::kDown});
    PickHandler h = [&](PickMode mode, int item, int) {
        calls.push_back({mode, item});
        return mode == PickMode::kIdle ? PickAction::kSelect : PickAction::kGoOn;
    };
    EXPECT_EQ(pick_list(con, kWindow, numbered(5), h), 3);
    EXPECT_EQ(calls, (std::vector<std::pair<PickMode, int>>{{PickMode::kIdle, 3}}));
    // Closing from the idle call reads no key at all.
    PickHandler close = [](PickMode, int, int) { return PickAction::kAbort; };
    EXPECT_EQ(pick_list(con, kWindow, numbered(5), close), 0);
}

// kLetter moves to the next item after the current one whose first letter matches, ignoring case
// and wrapping past the end. From Apple, a goes to apricot (4), a second a wraps back to Apple,
// and z matches nothing and stays on 1.
TEST_F(PickListTest, LetterJumpWrapsAndIgnoresCase) {
    const std::vector<std::string> items = {"Apple", "banana", "Cherry", "apricot", "Berry"};
    PickHandler letters = [&](PickMode mode, int item, int) {
        calls.push_back({mode, item});
        int k = con.LASTKEY();
        if (k == key::kEnter) return PickAction::kSelect;
        return std::isalpha(k) ? PickAction::kLetter : PickAction::kGoOn;
    };
    struct Case {
        const char* keys;
        int chosen;
    };
    const Case cases[] = {{"a", 4}, {"aa", 1}, {"b", 2}, {"bB", 5}, {"bbb", 2},
                          {"z", 1}, {"c", 3},  {"C", 3}, {"cA", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        backend.text(c.keys);
        backend.keys({key::kEnter});
        EXPECT_EQ(pick_list(con, kWindow, items, letters), c.chosen);
    }
}

// The list ends at the first empty string, so Four is never shown. Ctrl-PgDn reaches item 2, and
// the Down after it gives the first recorded call, kHitBottom. Lists that are empty or start with
// an empty string return 0.
TEST_F(PickListTest, ItemsStopAtTheFirstEmptyOne) {
    EXPECT_EQ(run({"One", "Two", "", "Four"}, {key::kCtrlPgDn, key::kDown}), 2);
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(calls.front().first, PickMode::kHitBottom);
    // An empty list returns at once without reading a key.
    EXPECT_EQ(pick_list(con, kWindow, {}, recorder), 0);
    EXPECT_EQ(pick_list(con, kWindow, {"", "x"}, recorder), 0);
}

// first_item is clamped to 1..20 and placed on first_row where the window can stay full; otherwise
// the window shifts. 10 on row 2 puts item 8 on top, and 2 on row 4 cannot, so item 1 stays on
// top. 19 and 99 keep items 16–20 shown, and row 9 is taken as the last row, so 7 sits below items
// 3–6.
TEST_F(PickListTest, FirstItemAndFirstRowKeepTheWindowFilled) {
    struct Case {
        int first_item, first_row, top_item;
    };
    const Case cases[] = {{10, 2, 8}, {2, 4, 1}, {19, 0, 16}, {0, 0, 1}, {99, 2, 16}, {7, 9, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first_item) + "/" + std::to_string(c.first_row));
        int chosen = run(numbered(20), {}, c.first_item, c.first_row);
        EXPECT_EQ(chosen, std::clamp(c.first_item, 1, 20));
        EXPECT_EQ(row(0), "Item " + std::to_string(c.top_item));
        EXPECT_EQ(highlighted_row(), chosen - c.top_item);
    }
}

// A key bound with SET_KEY runs its action once while the list waits, and the Down after it still
// moves to item 2.
TEST_F(PickListTest, BoundKeysRunWhileTheListWaits) {
    int calls_f1 = 0;
    con.SET_KEY(key::kF1, [&](const std::string&, int, const std::string&) { ++calls_f1; });
    EXPECT_EQ(run(numbered(3), {key::kF1, key::kDown}), 2);
    EXPECT_EQ(calls_f1, 1);
}

// With a null handler, a letter jumps without regard to case (c finds Chi, item 4), Enter chooses
// and Esc returns 0.
TEST_F(PickListTest, NoHandlerChoosesOnEnterAndJumpsOnLetters) {
    backend.text("c");
    backend.keys({key::kEnter});
    EXPECT_EQ(pick_list(con, kWindow, {"alpha", "beta", "gamma", "Chi"}, nullptr), 4);
    backend.keys({key::kDown, key::kEsc});
    EXPECT_EQ(pick_list(con, kWindow, {"alpha", "beta"}, nullptr), 0);
}

}  // namespace
}  // namespace tipsmith
