/*
 * Drives MENU_TO on a Console backed by a ScriptedBackend. The fixture queues key codes, runs the
 * menu and checks that every queued key was consumed, then returns the chosen prompt number,
 * counted from 1 with 0 for Esc or an empty list. The tests cover movement with and without menu
 * wrap and choosing by letter. They also cover the screen and cursor as seen by a bound key
 * running mid-menu, and prompt messages drawn on a message row that is restored afterwards along
 * with the bound-key context variable.
 */
#include "platform/console/light_bar_menu.h"

#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/console/scripted_backend.h"

namespace tipsmith {
namespace {

constexpr std::uint8_t kStandard = 0x4F;  // W+/R
constexpr std::uint8_t kEnhanced = 0x1F;  // W+/B

struct LightBarMenuTest : ::testing::Test {
    // Sets the colours that kStandard and kEnhanced are compared against.
    LightBarMenuTest() { con.SETCOLOR("W+/R,W+/B,,,W+/R"); }

    int menu(const std::vector<MenuPrompt>& prompts, std::vector<int> keys,
             const MenuOptions& options = {}) {
        backend.keys(keys);
        int chosen = MENU_TO(con, prompts, options);
        // A leftover key means the menu returned earlier than the script intended.
        EXPECT_EQ(backend.pending(), 0u) << "keys left over";
        return chosen;
    }

    ScriptedBackend backend;
    Console con{backend};
    // Prompts 2 and 3 both begin with b, one of them in lower case, so a letter key must pick the
    // first match.
    const std::vector<MenuPrompt> three{{5, 10, "Alpha"}, {6, 10, "Beta"}, {7, 10, "beta two"}};
};

struct MenuCase {
    const char* name;
    bool wrap;
    std::vector<int> keys;
    int chosen;
};

TEST_F(LightBarMenuTest, Keys) {
    const int Up = key::kUp, Down = key::kDown, Left = key::kLeft, Right = key::kRight,
              Enter = key::kEnter;
    // Each case starts from prompt 1 with wrap set per case. With wrap off, three Downs over three
    // prompts end at 3; with wrap on they come back round to 1. Keys the menu does not handle
    // leave the selection where it is.
    const MenuCase cases[] = {
        {"enter on the first", true, {Enter}, 1},
        {"down and right go on", false, {Down, Right, Enter}, 3},
        {"up and left go back", false, {key::kEnd, Up, Left, Enter}, 1},
        {"down wraps to the first", true, {Down, Down, Down, Enter}, 1},
        {"down stops at the last", false, {Down, Down, Down, Enter}, 3},
        {"up wraps to the last", true, {Up, Enter}, 3},
        {"left stops at the first", false, {Left, Enter}, 1},
        {"home and end", false, {key::kEnd, Enter}, 3},
        {"home", false, {Down, Down, key::kHome, Enter}, 1},
        {"esc gives 0", true, {Down, key::kEsc}, 0},
        {"a letter chooses the first prompt that begins with it", true, {'b'}, 2},
        {"upper or lower case alike", true, {Down, Down, 'A'}, 1},
        {"other keys are ignored", true, {'z', key::F(2), key::kPgDn, Down, Enter}, 2},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        con.set_menu_wrap(c.wrap);
        EXPECT_EQ(menu(three, c.keys), c.chosen);
    }
}

// Both prompts begin with a blank, so Space matches the first. In the second run wrap is on, so
// Left from prompt 1 goes to prompt 2. The F1 binding snapshots the screen while the menu waits.
// The snapshot shows prompt 1 in the standard pair over columns 18–38 and prompt 2 highlighted
// over 41–61. Column 62 keeps 0x07, and the cursor sits on the highlighted prompt's first cell.
TEST_F(LightBarMenuTest, ChoiceMenuOfTheScreenCapture) {
    const std::vector<MenuPrompt> prompts{{13, 18, " Define part to Save "},
                                          {13, 41, " Save entire display "}};
    // The Spacebar chooses the first prompt, as both begin with a blank.
    EXPECT_EQ(menu(prompts, {key::kRight, ' '}), 1);
    con.set_menu_wrap(true);
    Screen during;
    con.SET_KEY(key::kF1,
                [&](const std::string&, int, const std::string&) { during = con.screen(); });
    EXPECT_EQ(menu(prompts, {key::kLeft, key::kF1, key::kEnter}), 2);
    EXPECT_EQ(during.text(13, 18, 21), " Define part to Save ");
    EXPECT_EQ(during.at(13, 18).attr, kStandard);
    EXPECT_EQ(during.at(13, 38).attr, kStandard);
    EXPECT_EQ(during.at(13, 41).attr, kEnhanced);
    EXPECT_EQ(during.at(13, 61).attr, kEnhanced);
    EXPECT_EQ(during.at(13, 62).attr, 0x07);
    EXPECT_EQ(during.cursor_row, 13);
    EXPECT_EQ(during.cursor_col, 41);
}

// The menu starts on prompt 2 through options.first. Prompt 2 has no message, and Third is centred
// away from columns 0–19, so both snapshots read blank there. The bound key receives options.var.
// After the menu, row 23 shows its earlier text again and the context variable is back to OLD.
TEST_F(LightBarMenuTest, FirstPromptAndMessages) {
    std::vector<MenuPrompt> prompts = three;
    prompts[0].message = "First";
    prompts[2].message = "Third";
    con.say(23, 0, "status line kept");
    std::vector<std::string> seen;
    con.SET_KEY(key::F(2), [&](const std::string&, int, const std::string& var) {
        seen.push_back(var + "|" + con.screen().text(23, 0, 20));
    });
    con.set_context("PROC", 1, "OLD");
    MenuOptions options;
    options.first = 2;
    options.message_row = 23;
    options.centre_message = true;
    options.var = "CHOICE";
    EXPECT_EQ(menu(prompts, {key::F(2), key::kDown, key::F(2), key::kEnter}, options), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"CHOICE|" + std::string(20, ' '),
                                              "CHOICE|" + std::string(20, ' ')}));
    EXPECT_EQ(con.screen().text(23, 0, 16), "status line kept");
    EXPECT_EQ(con.context_var(), "OLD");
    // Centred: "Third" at column 37.
    seen.clear();
    // Columns 35–44 hold two blanks, the centred word and three blanks; First appears there after
    // Home.
    con.SET_KEY(key::F(2), [&](const std::string&, int, const std::string&) {
        seen.push_back(con.screen().text(23, 35, 10));
    });
    // A first beyond the last prompt starts the menu on prompt 3.
    options.first = 99;  // the nearest prompt
    EXPECT_EQ(menu(prompts, {key::F(2), key::kHome, key::F(2), key::kEsc}, options), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"  Third   ", "  First   "}));
}

// An empty prompt list returns 0 and reads no key, which the fixture's pending check confirms.
TEST_F(LightBarMenuTest, NoPromptsReturnAtOnce) {
    EXPECT_EQ(menu({}, {}), 0);
}

}  // namespace
}  // namespace tipsmith
