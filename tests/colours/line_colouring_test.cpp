// Colouring the working line cell by cell, and the line operations F8, F9
// and F10, checked in the records of HELP.DAT and on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colours/colour_editor.h"
#include "editor_fixture.h"
#include "platform/console/keys.h"
#include "support/screen_strings.h"

namespace tipsmith::testing {
namespace {

using Mode = ColourEditor::Mode;
constexpr int kUp = key::kUp, kDown = key::kDown, kLeft = key::kLeft, kRight = key::kRight;
constexpr int kEsc = key::kEsc, kF1 = key::kF1;
constexpr int kF2 = key::F(2), kF3 = key::F(3), kF4 = key::F(4), kF5 = key::F(5), kF6 = key::F(6),
              kF7 = key::F(7), kF8 = key::F(8), kF9 = key::F(9), kF10 = key::F(10);
// Queued like a key, this value makes the backend report a timeout where the editor waits, so
// timed messages and tones run out before the next key.
constexpr int kWait = ScriptedBackend::kTimeout;
// The attribute that every unpainted cell of these help texts holds, and the grid pointer's
// starting place.
constexpr char kDef = 126;

// The attribute bytes of a TEXT.
std::string attrs(const std::string& text) {
    std::string out;
    // A TEXT alternates character and attribute bytes, so the odd indices give the 72 attributes
    // of a 144-byte TEXT.
    for (std::size_t i = 1; i < text.size(); i += 2) out += text[i];
    return out;
}
std::string chars(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) out += text[i];
    return out;
}
// Joins key scripts such as kTo30 with the keys that follow them.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The frame starts on the default attribute 126 (row 8, column 56). From
// there: Down Down to 30 (GR+ on B).
const std::vector<int> kTo30 = {kDown, kDown};

// Working line: help line 2 ("T1 line 1"), one Down from the entry.
struct Colouring : EditorTest {
    void SetUp() override {
        compile(help_text({24}));
        open();
    }
    // Read from HELP.DAT, so only what a save wrote shows up here.
    std::string line2() const { return text_of(rec(2)); }
};

TEST_F(Colouring, PaintingRunsGiveTheChosenColourFromThePointerOn) {
    struct Case {
        const char* what;
        std::vector<int> keys;  // after F3 on help line 2
        std::string want;       // attributes of the saved line
    };
    const std::string def(72, kDef);
    // Sets cells from..to (counting from 1) to `attr`; with(def, 1, 3, 30) makes the first three
    // bytes 30.
    auto with = [&](std::string a, int from, int to, char attr) {
        for (int i = from; i <= to; ++i) a[static_cast<std::size_t>(i - 1)] = attr;
        return a;
    };
    // The cases show that in Painting each Right paints the pointer cell and then moves on, while
    // Left and Right in Moving only move. "Moving does not paint": Right Right brings the pointer
    // to cell 3, F6 Right paints cell 3, then F6 returns to Moving, so only cell 3 is 30. F7
    // before painting adds the blink bit: 30 + 128 = 158. Three Downs and four Rights from 126
    // reach 34.
    const std::vector<Case> cases = {
        {"three cells", kTo30 + std::vector<int>{kF3, kF6, kRight, kRight, kRight, kF2},
         with(def, 1, 3, 30)},
        {"blink bit", kTo30 + std::vector<int>{kF3, kF7, kF6, kRight, kRight, kF2},
         with(def, 1, 2, char(158))},
        {"F7 in the grid", kTo30 + std::vector<int>{kF7, kF3, kF6, kRight, kF2},
         with(def, 1, 1, char(158))},
        {"moving does not paint",
         kTo30 + std::vector<int>{kF3, kRight, kRight, kF6, kRight, kF6, kRight, kF2},
         with(def, 3, 3, 30)},
        {"Right at column 72 paints 72 and stays",
         kTo30 + std::vector<int>{kF3, kF6} + repeat(kRight, 75) + std::vector<int>{kF2},
         with(def, 1, 72, 30)},
        {"Left stops at 1, the next Right paints 1",
         kTo30 + std::vector<int>{kF3, kF6, kLeft, kLeft, kRight, kF2}, with(def, 1, 1, 30)},
        {"Left never paints",
         kTo30 + std::vector<int>{kF3} + repeat(kRight, 5) +
             std::vector<int>{kF6, kLeft, kLeft, kF2},
         def},
        {"G on G (34) is allowed",
         {kDown, kDown, kDown, kRight, kRight, kRight, kRight, kF3, kF6, kRight, kF2},
         with(def, 1, 1, 34)},
        {"back to the grid keeps the painting",
         kTo30 + std::vector<int>{kF3, kF6, kRight, kF3, kUp, kF3, kF6, kRight, kF2},
         with(with(def, 1, 1, 30), 2, 2, 14)},
        {"F2 with nothing painted", kTo30 + std::vector<int>{kF3, kF2}, def},
    };
    // Each case compiles and opens afresh, so a save from one case can't reach the next; close_all
    // releases HELP.DAT before the next compile.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        compile(help_text({24}));
        open();
        run(std::vector<int>{kDown, kF3} + c.keys);
        EXPECT_EQ(attrs(line2()), c.want);
        // Colouring never alters the characters, which stay padded to 72.
        EXPECT_EQ(chars(line2()), padded("T1 line 1", 72));
        EXPECT_EQ(editor->view().mode, Mode::kScrolling);
        // Row 12, columns 1 to 72, is the working line on screen, so the display must match what
        // was saved.
        EXPECT_EQ(attrs(con.SAVESCREEN(12, 1, 12, 72)), c.want) << "the line as shown";
        areas.close_all();
    }
}

TEST_F(Colouring, ThePointerAndThePaintedCellsWhilePainting) {
    // The grid is left at 30 and two cells are painted, so the pointer now stands over cell 3.
    press({kDown, kF3, kDown, kDown, kF3, kF6, kRight, kRight});
    EXPECT_EQ(editor->view().mode, Mode::kPainting);
    EXPECT_EQ(editor->view().M_POS, 3);
    EXPECT_EQ(editor->view().POS, 5);
    // The arrow in the frame's top row is in column 3, over cell 3, drawn in 0x9F.
    EXPECT_EQ(at(11, 0, 5), "┌──↓─");
    EXPECT_EQ(attr(11, 3), 0x9F);
    EXPECT_EQ(attr(12, 1), 30) << "drawn from M_LINE before the last key";
    EXPECT_EQ(attrs(editor->view().M_LINE).substr(0, 3), (std::string{30, 30, kDef}));
    EXPECT_EQ(at(10, 10, 9), "Painting ");
    EXPECT_EQ(at(10, 31, 33), "Press <Esc> to exit when finished") << "under the frame's old place";
    EXPECT_EQ(at(0, 0, 36), "<→> will paint help text.  <←> will ");
    EXPECT_EQ(attrs(line2()), std::string(72, kDef)) << "painting changes the copy only";

    // Esc while painting drops the painted copy: the line shows the stored defaults again, the
    // frame has no arrow, and the message row is blank.
    press({kEsc});
    EXPECT_EQ(editor->view().mode, Mode::kScrolling);
    EXPECT_EQ(attrs(con.SAVESCREEN(12, 1, 12, 72)), std::string(72, kDef));
    EXPECT_EQ(at(11, 0, 5), "┌────");
    EXPECT_EQ(at(0, 0, 80), std::string(80, ' '));
}

TEST_F(Colouring, EscWhilePaintingOrSelectingWritesNothingAndShowsTheStoredLine) {
    // Every record is compared after each script, so any write at all would show.
    const std::vector<std::string> before = records();
    press({kDown});
    for (const auto& keys :
         std::vector<std::vector<int>>{{kF3, kDown, kDown, kF3, kF6, kRight, kRight, kEsc},
                                       {kF3, kDown, kDown, kF3, kF6, kRight, kRight, kF3, kEsc},
                                       {kF3, kEsc}}) {
        press(keys);
        EXPECT_EQ(editor->view().mode, Mode::kScrolling);
        EXPECT_EQ(attrs(con.SAVESCREEN(12, 1, 12, 72)), std::string(72, kDef));
        EXPECT_EQ(records(), before);
    }
}

TEST_F(Colouring, ColoursWithForegroundEqualToBackgroundAreRefused) {
    struct Case {
        const char* what;
        std::vector<int> moves;  // from 126
        int attr;
    };
    // Each move list takes the pointer from 126 to a colour whose foreground equals its
    // background: 0, 17 (0x11) and 119 (0x77).
    const std::vector<Case> cases = {
        {"0 N/N", repeat(kUp, 7) + std::vector<int>{kRight, kRight}, 0},
        {"17 B/B", repeat(kUp, 6) + std::vector<int>{kRight, kRight, kRight}, 17},
        {"119 W/W", repeat(kLeft, 7), 119},
    };
    press({kDown});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that each case checks only its own tone and message.
        backend.tones.clear();
        backend.frames.clear();
        // F4 puts the pointer back on 126 before the moves. The final F3 tries to leave the grid,
        // and kWait lets the refusal message run its time.
        press(std::vector<int>{kF3, kF4} + c.moves + std::vector<int>{kF3, kWait});
        EXPECT_EQ(editor->view().frame.attribute(), c.attr);
        EXPECT_EQ(editor->view().mode, Mode::kSelecting);
        EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{300, 4}}));
        EXPECT_TRUE(showed(12, 32, "Invalid colour"));
        // Esc brings the editor back to Scrolling, ready for the next case's F3.
        press({kEsc});
    }
}

TEST_F(Colouring, TheFunctionKeyPanelOfEachMode) {
    // Legends: F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 ^F10, by their first cell.
    const std::vector<std::pair<int, int>> at_ = {{23, 0},  {23, 11}, {23, 24}, {23, 39},
                                                  {23, 55}, {23, 71}, {24, 0},  {24, 13},
                                                  {24, 41}, {24, 59}, {24, 68}};
    struct Case {
        const char* mode;
        std::vector<int> keys;
        std::string on;  // per legend: 1 shown, 0 greyed
        std::string f3, f6, f7;
    };
    const std::vector<Case> cases = {
        {"Scrolling", {}, "10100001111", "F3 Select attr", "F6 Paint", "F7 Flash On "},
        {"Selecting", {kDown, kF3}, "10111000000", "F3 Move/Paint ", "F6 Paint", "F7 Flash On "},
        {"Moving", {kF3}, "11100110000", "F3 Select attr", "F6 Paint", "F7 Flash On "},
        {"Painting", {kF6, kF7}, "11100110000", "F3 Select attr", "F6 Move ", "F7 Flash Off"},
        // Back in Scrolling, F7 is greyed as "Flash On", as every colouring starts.
        {"Scrolling again", {kF2}, "10100001111", "F3 Select attr", "F6 Paint", "F7 Flash On "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The cases build on each other: each key list starts from the mode the previous case
        // left.
        press(c.keys);
        for (std::size_t i = 0; i < at_.size(); ++i) {
            const auto [row, col] = at_[i];
            // A lit legend's first cell is 31, except F3, F6 and F7, which are 28; a greyed legend
            // is 0x18.
            EXPECT_EQ(attr(row, col),
                      c.on[i] == '1' ? (i == 2 || i == 5 || i == 6 ? 28 : 31) : 0x18)
                << "legend " << i;
            // F3, F6 and F7 are skipped because their texts change with the mode, and they are
            // checked whole through f3, f6 and f7.
            if (c.on[i] == '1' && i != 2 && i != 5 && i != 6) {
                EXPECT_EQ(attr(row, col + 5), 23);
            }
        }
        EXPECT_EQ(at(23, 24, 14), c.f3);
        EXPECT_EQ(at(23, 71, 8), c.f6);
        EXPECT_EQ(at(24, 0, 12), c.f7);
    }
    // Taken after the last case, back in Scrolling, so these are the full panel rows in that mode.
    EXPECT_EQ(at(23, 0, 80),
              "F1 Results F2 Save line F3 Select attr F4 Default attr F5 Attr at curs F6 Paint ");
    EXPECT_EQ(at(24, 0, 80),
              "F7 Flash On  F8 Repeat prev line's attrs F9 Del line attrs F10 Edit ^F10 Import ");
}

// In every mode that reads keys here, a legend is lit exactly when its key
// acts, and a key whose legend is greyed changes nothing; the one quiet
// exception, F7 in the grid, is a row that says so.
TEST_F(Colouring, InEveryModeAKeyActsIfAndOnlyIfItsLegendIsLit) {
    const struct {
        Mode mode;
        std::vector<int> keys;  // from the mode before
    } modes[] = {
        {Mode::kScrolling, {kDown}},
        {Mode::kSelecting, {kF3}},
        {Mode::kMoving, {kF3}},
        {Mode::kPainting, {kF6}},
    };
    // The editor's own key table supplies the eleven legend keys and what each mode does with
    // them.
    const ScreenKeys<Mode>& table = editor->keys();
    ASSERT_EQ(table.legend_keys().size(), 11u);
    for (const auto& m : modes) {
        press(m.keys);
        ASSERT_EQ(editor->view().mode, m.mode);
        for (int k : table.legend_keys()) {
            const std::string legend = table.shown(m.mode, k).legend;
            // The first four characters of a legend are its two-digit row and column; "2311" would
            // give row 23, column 11.
            const int row = std::stoi(legend.substr(0, 2)), col = std::stoi(legend.substr(2, 2));
            const bool lit = attr(row, col) != 0x18;
            const auto* entry = table.find(m.mode, k);
            EXPECT_EQ(lit, entry != nullptr && !entry->greyed)
                << "mode " << static_cast<int>(m.mode) << " key " << k;
            // Only keys that are unlit and have no entry at all are pressed, because any other key
            // could change the mode before the rest of the loop runs.
            if (lit || entry != nullptr) continue;
            const Screen before = con.screen();
            press({k});
            EXPECT_EQ(editor->view().mode, m.mode) << "key " << k;
            EXPECT_TRUE(con.screen().cells == before.cells) << "key " << k;
        }
    }
}

TEST_F(Colouring, F1WhilePaintingThenF2WritesTheLineBeingColoured) {
    // F1 shows the results, and Esc returns to Painting with the copy intact.
    press({kDown, kF3, kDown, kDown, kF3, kF6, kRight, kF1, kEsc});
    EXPECT_EQ(editor->view().mode, Mode::kPainting);
    EXPECT_EQ(attr(12, 1), 30) << "the painting is on the screen again";
    press({kRight, kF2});
    EXPECT_EQ(attrs(line2()).substr(0, 3), (std::string{30, 30, kDef}));
    EXPECT_EQ(attrs(text_of(rec(1))), std::string(72, kDef));
}

TEST_F(Colouring, TopicHeadingsAreNotColouredNorEdited) {
    const std::vector<std::string> before = records();
    struct Case {
        int key;
        int col;
        const char* text;
    };
    for (const Case& c : {Case{kF3, 49, "     Sorry, can't color a topic"},
                          Case{kF9, 49, "     Sorry, can't color a topic"},
                          Case{kF10, 50, "     Sorry, can't edit a topic"}}) {
        backend.tones.clear();
        press({kUp, c.key, kWait});
        EXPECT_EQ(editor->view().mode, Mode::kScrolling);
        EXPECT_TRUE(showed(24, c.col, c.text)) << c.text;
        EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{100, 1}, {100, 2}}));
        EXPECT_EQ(records(), before);
    }
}

// Working line 5 of help_text({3, 20}): "T1 line ..." lines, then a heading
// at line 5.
TEST_F(EditorTest, F8CarriesTheColoursOnAndStopsBeforeAHeadingAndAtTheEnd) {
    compile(help_text({3, 20}));
    open();
    // Colour line 2 (cells 1 to 4 in 30), then F8 twice: lines 3 and 4 take it.
    press({kDown, kF3, kDown, kDown, kF3, kF6, kRight, kRight, kRight, kRight, kF2, kF8});
    EXPECT_EQ(editor->view().shown.front(), rec(3));
    EXPECT_EQ(editor->view().shown.back(), rec(12));
    EXPECT_EQ(attr(12, 1), 30) << "the changed line is the working line";
    press({kF8});
    const std::string painted = std::string(4, 30) + std::string(68, kDef);
    for (int line : {2, 3, 4}) {
        EXPECT_EQ(attrs(text_of(rec(line))), painted) << line;
        EXPECT_EQ(chars(text_of(rec(line))), padded("T1 line " + std::to_string(line - 1), 72));
    }
    // Line 5 is the second topic's heading: refused, nothing written.
    const std::vector<std::string> before = records();
    backend.tones.clear();
    press({kF8, kWait});
    EXPECT_TRUE(showed(24, 49, "     Sorry, can't color a topic"));
    EXPECT_EQ(records(), before);
    EXPECT_EQ(editor->view().shown.front(), rec(4));

    // On the last line: refused, nothing written.
    press({key::kCtrlPgDn, kF8, kWait});
    EXPECT_TRUE(showed(24, 49, "     Sorry, no line below"));
    EXPECT_EQ(records(), before);
    EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{100, 2}, {100, 2}}));
}

TEST_F(EditorTest, F8NearTheEndMovesTheWindowPastTheLastFullPage) {
    compile(help_text({24}));
    open();
    press({key::kCtrlPgDn, kUp, kUp, kUp, kF8});  // line 22 onto line 23
    EXPECT_EQ(editor->view().shown, (std::vector<long>{rec(23), rec(24), rec(25)}));
    EXPECT_EQ(at(12, 1, 10), "T1 line 22");
    EXPECT_EQ(at(15, 1, 72), padded("", 72));
    EXPECT_TRUE(backend.tones.empty());
}

TEST_F(Colouring, F9AskedAndAnsweredBothWays) {
    // Line 2 painted first.
    press({kDown, kF3, kDown, kDown, kF3, kF6, kRight, kRight, kF2});
    const std::string painted = attrs(line2());
    // Any answer other than Y keeps the attributes, and the panel legend comes back afterwards.
    press({kF9, 'n'});
    EXPECT_TRUE(showed(24, 50, "      Remove attributes (Y/-)?"));
    EXPECT_EQ(attrs(line2()), painted);
    EXPECT_EQ(at(24, 41, 18), "F9 Del line attrs ");
    press({kF9, 'Y'});
    EXPECT_EQ(attrs(line2()), std::string(72, kDef));
    EXPECT_EQ(chars(line2()), padded("T1 line 1", 72));
    EXPECT_EQ(attrs(con.SAVESCREEN(12, 1, 12, 72)), std::string(72, kDef));
    EXPECT_EQ(editor->view().shown.front(), rec(2));
}

TEST_F(Colouring, F10EditsTheCharactersAndTheColoursStayInTheirColumns) {
    press({kDown, kF3, kDown, kDown, kF3, kF6, kRight, kRight, kF2});  // cells 1, 2 in 30
    // Insert mode starts off, so the Ins inside editing turns it on and shows "Ins" on row 0.
    con.set_insert_mode(false);
    press({kF10, key::kIns, 'a', 'b', 'c', kF1, key::kEnter});
    bool editing = false;
    for (const Screen& s : backend.frames) {
        // Only frames taken while editing with "abc" typed are checked.
        if (s.text(10, 10, 9) != "Editing  " || s.text(12, 1, 3) != "abc") continue;
        editing = true;
        EXPECT_EQ(s.text(0, 60, 3), "Ins");
        // While editing, the whole function key panel is greyed and the cursor follows the typing
        // to column 4.
        EXPECT_EQ(s.at(23, 0).attr, 0x18);
        EXPECT_EQ(s.at(24, 79).attr, 0x18);
        EXPECT_TRUE(s.cursor_visible);
        EXPECT_EQ(s.cursor_row, 12);
        EXPECT_EQ(s.cursor_col, 4);
    }
    EXPECT_TRUE(editing);
    EXPECT_EQ(chars(line2()), padded("abcT1 line 1", 72));
    // Attributes stay with their columns rather than the characters: 'a' and 'b' now sit in cells
    // 1 and 2 and take their 30s.
    EXPECT_EQ(attrs(line2()), std::string(2, 30) + std::string(70, kDef));
    EXPECT_EQ(editor->view().mode, Mode::kScrolling);
    // After Enter the Ins indicator is cleared, the cursor is hidden, and the panel is lit again.
    EXPECT_EQ(at(0, 60, 3), "   ");
    EXPECT_FALSE(con.cursor_setting());
    EXPECT_EQ(at(12, 1, 12), "abcT1 line 1");
    EXPECT_EQ(attr(12, 2), 30);
    EXPECT_EQ(attr(23, 0), 31);
    // Esc leaves the line as it was.
    const std::vector<std::string> before = records();
    // Esc drops the typed "xy", so neither the records nor the screen change.
    press({kF10, 'x', 'y', kEsc});
    EXPECT_EQ(records(), before);
    EXPECT_EQ(at(12, 1, 12), "abcT1 line 1");
}

TEST_F(EditorTest, F5TakesThePointerCellsColourWithoutTheBlinkBit) {
    std::string t = help_text({24});
    // Help line 2 with its first cell in 158 (GR+ on B, blinking).
    const std::string line2 = padded("T1 line 1", 78) + std::string{char(158), '!'};
    t.replace(t.find("T1 line 1"), 9, line2);
    compile(t);
    open();
    // F5 reads cell 1's 158 and sets the pointer to 158 without the blink bit 128, which is 30,
    // and the editor moves on to Moving.
    press({kDown, kF3, kF5});
    EXPECT_EQ(editor->view().frame.attribute(), 30);
    EXPECT_EQ(editor->view().mode, Mode::kMoving);
    press({kF4});
    EXPECT_EQ(editor->view().frame.attribute(), 30) << "F4 is for the grid only";
}

}  // namespace
}  // namespace tipsmith::testing
