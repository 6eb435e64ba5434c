// The colour editor's screen, its scrolling and the F1 round trip.
#include "colours/colour_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/capture_fixtures.h"
#include "editor_fixture.h"
#include "platform/console/keys.h"
#include "platform/system_error.h"
#include "platform/tables/work_areas.h"
#include "support/files.h"
#include "support/screen_strings.h"

namespace tipsmith::testing {
namespace {

using Mode = ColourEditor::Mode;
// Short local names keep the case tables on one line each.
constexpr int kUp = key::kUp, kDown = key::kDown, kPgUp = key::kPgUp, kPgDn = key::kPgDn;
constexpr int kCtrlPgUp = key::kCtrlPgUp, kCtrlPgDn = key::kCtrlPgDn;
// Lets a one-second notice run out.
constexpr int kWait = ScriptedBackend::kTimeout;

// The help line `n` of help_text({24}): the heading, then "T1 line 1".. .
std::string line25(int n) {
    return n == 1 ? padded(padded("#$$Topic T1", 38) + "keyT1", 72)
                  : padded("T1 line " + std::to_string(n - 1), 72);
}

TEST_F(EditorTest, EntryScreenShowsTheWindowFromTheFirstHelpLine) {
    edit(help_text({24}), {});
    const std::vector<std::string> picture = {
        // The selection frame on 126 stops at the grid's last row (9).
        "Activity: Scrolling            Press <Esc> to exit when finished └────────────┘ ",
        "┌────────────────────────────────────────────────────────────────────────┐      ",
        "►" + line25(1) + "◄Action",
        "│" + line25(2) + "│ Line ",
        "│" + line25(3) + "│      ",
        "│" + line25(4) + "│      ",
        "│" + line25(5) + "│ Func.",
        "│" + line25(6) + "│ Keys ",
        "│" + line25(7) + "│in red",
        "│" + line25(8) + "│toggle",
        "│" + line25(9) + "│on/off",
        "│" + line25(10) + "│  ▼   ",
        "└────────────────────────────────────────────────────────────────────────┘      ",
    };
    // picture[0] is row 10, so the index is r - 10.
    for (int r = 10; r <= 22; ++r) EXPECT_EQ(at(r, 0, 80), picture[r - 10]) << "row " << r;
    EXPECT_EQ(at(2, 65, 14), "│  Tipsmith  │");
    EXPECT_EQ(at(3, 65, 14), "│Color Editor│");
    EXPECT_EQ(at(4, 65, 14), "│────────────│");
    EXPECT_EQ(at(1, 65, 14), "┌────────────┐");
    // The grid's selection frame around the attribute 126, next to the window.
    EXPECT_EQ(at(9, 56, 5), "│126│");

    struct Cell {
        const char* what;
        int row, col, colour, mono;
    };
    const std::vector<Cell> cells = {
        {"Activity", 10, 0, 0x17, 7},    {"status word", 10, 10, 0x9F, 7},
        {"Press Esc", 10, 31, 0x17, 7},  {"window frame", 11, 0, 0x17, 7},
        {"right arrow", 12, 0, 0x1F, 7}, {"left arrow", 12, 73, 0x1F, 7},
        {"Action", 12, 74, 0x1F, 7},     {"red", 18, 77, 0x1C, 7},
        {"in", 18, 74, 0x1F, 7},         {"title", 2, 68, 0x1E, 7},
        {"title frame", 1, 65, 0x1E, 7}, {"help line", 13, 1, 126, 126},
    };
    // Only the colour field is checked in this colour test.
    for (const Cell& c : cells) EXPECT_EQ(attr(c.row, c.col), c.colour) << c.what;
    EXPECT_EQ(editor->view().shown.front(), rec(1));
    EXPECT_EQ(editor->view().shown.back(), rec(10));
    EXPECT_FALSE(editor->view().AT_TOP);
}

// The editor's own screen parts use attribute 7 here, but a help line is still drawn in its stored
// cells (126).
TEST_F(MonoEditorTest, EntryScreenIsWhiteOnBlackButTheLinesKeepTheirCells) {
    edit(help_text({24}), {});
    for (auto [row, col] : std::vector<std::pair<int, int>>{
             {10, 0}, {10, 10}, {11, 0}, {12, 0}, {18, 77}, {2, 68}, {0, 0}})
        EXPECT_EQ(attr(row, col), 7) << row << "," << col;
    EXPECT_EQ(attr(13, 1), 126);
}

// Scrolling over 25 help lines: where the window stands after a run of keys,
// the tones on the way, and where the record pointer ends.
TEST_F(EditorTest, ScrollingStopsAtBothEndsWithATone) {
    // When at_top is set, the record pointer is expected on the top line; otherwise it is on the
    // bottom line.
    struct Case {
        const char* what;
        std::vector<int> keys;
        int top, bottom;  // help lines on rows 12 and the last row shown
        bool at_top;
        std::vector<ToneRecord> tones;
    };
    // The two tones differ only in their second number; end is the one heard when Down meets the
    // last line.
    const ToneRecord beep{100, 1}, end{100, 2};
    const std::vector<Case> cases = {
        {"entry", {}, 1, 10, false, {}},
        {"Up at entry: pointer to line 1", {kUp}, 1, 10, true, {beep}},
        {"PgUp on line 1: one tone, the queued Ups dropped",
         {kUp, kPgUp},
         1,
         10,
         true,
         {beep, beep}},
        {"Down", {kDown}, 2, 11, false, {}},
        {"Down then Up", {kDown, kUp}, 1, 10, true, {}},
        {"PgDn: nine steps", {kPgDn}, 10, 19, false, {}},
        {"PgDn twice: stops at the end", {kPgDn, kPgDn}, 16, 25, false, {end}},
        {"PgDn then PgUp", {kPgDn, kPgUp}, 1, 10, true, {}},
        {"Ctrl-PgDn: the last line alone", {kCtrlPgDn}, 25, 25, true, {}},
        {"Ctrl-PgDn, Up", {kCtrlPgDn, kUp}, 24, 25, true, {}},
        {"Ctrl-PgDn, Down: the hint", {kCtrlPgDn, kDown, kWait}, 25, 25, true, {end}},
        {"Ctrl-PgDn, Up x3, Down", {kCtrlPgDn, kUp, kUp, kUp, kDown, kWait}, 22, 25, true, {end}},
        {"Ctrl-PgDn, Ctrl-PgUp", {kCtrlPgDn, kCtrlPgUp}, 1, 10, false, {}},
        {"Ctrl-PgDn, PgUp", {kCtrlPgDn, kPgUp}, 16, 25, true, {}},
        {"Ctrl-PgDn, PgUp x2", {kCtrlPgDn, kPgUp, kPgUp}, 7, 16, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The backend keeps its tones across cases, so they are cleared for each one.
        backend.tones.clear();
        edit(help_text({24}), c.keys);
        ASSERT_FALSE(editor->view().shown.empty());
        EXPECT_EQ(editor->view().shown.front(), rec(c.top));
        EXPECT_EQ(editor->view().shown.back(), rec(c.bottom));
        EXPECT_EQ(editor->view().AT_TOP, c.at_top);
        EXPECT_EQ(editor->view().lines.recno(), c.at_top ? rec(c.top) : rec(c.bottom));
        EXPECT_EQ(backend.tones, c.tones);
        for (int n = c.top; n <= c.bottom; ++n)
            EXPECT_EQ(at(12 + n - c.top, 1, 72), line25(n)) << "line " << n;
        // Rows below the last shown line, down to 21, must be blank. For example, after Ctrl-PgDn,
        // rows 13 to 21 are blank.
        for (int r = 12 + c.bottom - c.top + 1; r <= 21; ++r)
            EXPECT_EQ(at(r, 1, 72), padded("", 72)) << "row " << r;
        // Closed so that the next edit() opens the table again.
        areas.close_all();
    }
}

TEST_F(EditorTest, DownAtTheEndShowsTheHintForASecondAndPutsTheCellsBack) {
    // kWait lets the one-second hint run out before the run ends.
    edit(help_text({24}), {kCtrlPgDn, kDown, kWait});
    EXPECT_TRUE(showed(24, 45, " Use <^PgDn> then <"));
    bool found = false;
    // The hint shows only in a middle frame, so every frame is searched and its attribute is
    // checked where found.
    for (const Screen& s : backend.frames)
        if (s.text(24, 45, 35) == " Use <^PgDn> then <↑> to go further") {
            found = true;
            EXPECT_EQ(s.at(24, 45).attr, 0x9F);
        }
    EXPECT_TRUE(found);
    // Once the hint is gone, row 24 matches the first frame again, so the cells under it were put
    // back.
    EXPECT_EQ(at(24, 0, 80), backend.frames.front().text(24, 0, 80));
}

TEST_F(EditorTest, AShortHelpTextFillsPartOfTheWindow) {
    // help_text({3}) gives four lines, so rows 12 to 15 are used and row 16 stays blank.
    edit(help_text({3}), {kUp, kDown, kWait});
    EXPECT_EQ(editor->view().shown.size(), 4u);
    EXPECT_EQ(at(15, 1, 72), padded("T1 line 3", 72));
    EXPECT_EQ(at(16, 1, 72), padded("", 72));
    // Up: the pointer goes to line 1 with a tone; Down then meets the end.
    EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{100, 1}, {100, 2}}));
}

TEST_F(EditorTest, F1ShowsTheTopicOfTheWorkingLineAndComesBackToIt) {
    // Topic 2 starts at help line 6; put the working line inside it.
    compile(help_text({4, 30}));
    open();
    run({kDown, kDown, kDown, kDown, kDown, kDown, key::kF1, key::kEsc});
    // Lines 7..16 shown; the working line is line 7, in topic 2.
    bool topic2 = false;
    // Topic 2's title must appear at row 4 in at least one frame while help is shown.
    for (const Screen& s : backend.frames)
        if (s.text(4, 4, 9) == "Topic T2 ") topic2 = true;
    EXPECT_TRUE(topic2);
    EXPECT_EQ(editor->view().lines.recno(), rec(7));
    EXPECT_TRUE(editor->view().AT_TOP);
    EXPECT_EQ(at(12, 1, 9), "T2 line 1");
    EXPECT_EQ(at(10, 0, 19), "Activity: Scrolling");
    // Scrolling goes on from there.
    run({kUp});
    EXPECT_EQ(editor->view().shown.front(), rec(6));
}

TEST_F(EditorTest, HelpDatIsHeldForItselfAlsoAcrossF1) {
    compile(help_text({24}));
    open();
    // Opens HELP.DAT read-only in a second set of work areas. It returns the error's neterr when
    // the open throws, and false when the open works.
    auto held = [] {
        WorkAreas other;
        try {
            other.USE("HELP.DAT", "", OpenMode::ReadOnly);
        } catch (const SystemError& e) {
            return e.neterr;
        }
        return false;
    };
    press({kDown});
    EXPECT_TRUE(held());
    press({key::kF1, key::kEsc});
    EXPECT_TRUE(held());
    EXPECT_EQ(editor->view().lines.recno(), rec(2));
}

TEST_F(EditorTest, CtrlF10WithoutCapturesSaysSoAndChangesNothing) {
    compile(help_text({24}));
    // Snapshot of every record, compared after the editor is closed.
    const std::vector<std::string> before = records();
    open();
    run({kDown, key::kCtrlF10, kWait});
    bool said = false;
    // The message may be on any row, so every row of every frame is searched.
    for (const Screen& s : backend.frames)
        for (int r = 0; r < kRows; ++r)
            said =
                said || s.text(r, 0, kCols).find("No captured screens found") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_EQ(editor->view().mode, Mode::kScrolling);
    EXPECT_EQ(editor->view().shown.front(), rec(2));
    areas.close_all();
    EXPECT_EQ(records(), before);
}

// The dummy panel (three rows) with the margins as offered (one blank line
// above): four lines go in below the working line, help line 3, and the
// window is drawn again from the first of them. The editor's legends are
// greyed while the import runs and lit again after.
TEST_F(EditorTest, CtrlF10ImportsAtTheWorkingLineAndRedrawsFromWhereTheImportLeft) {
    compile(help_text({24, 5}));
    write_file("CAPTURES.DBF", captures_dbf({dummy_panel_bytes()}));
    const std::size_t before = records().size();
    open();
    press({kDown, kDown, key::kCtrlF10, key::kEnter, key::kEnter, key::kPgDn});
    EXPECT_EQ(editor->view().mode, Mode::kScrolling);
    EXPECT_EQ(records().size(), before + 4);
    // The window is redrawn from the first inserted line, record 4, just after the working line.
    EXPECT_EQ(editor->view().shown.front(), rec(4));
    EXPECT_EQ(editor->view().shown.size(), 10u);
    EXPECT_EQ(at(12, 1, 72), padded("", 72)) << "the blank line above the panel";
    EXPECT_EQ(at(14, 1, 59), " You may edit this dummy panel to create a block to insert.");
    EXPECT_EQ(at(16, 1, 9), "T1 line 3") << "the line after the working line, below the panel";
    // Looks for a frame that shows "Importing" as the activity while the legend cells at rows 23
    // and 24 are all 0x18.
    bool greyed = false;
    for (const Screen& s : backend.frames)
        greyed = greyed || (s.text(10, 10, 9) == "Importing" && s.at(23, 0).attr == 0x18 &&
                            s.at(24, 68).attr == 0x18 && s.at(23, 11).attr == 0x18);
    EXPECT_TRUE(greyed);
    // After the import, the legends are back at 31 (0x1F) and the activity reads "Scrolling"
    // again.
    EXPECT_EQ(attr(23, 0), 31);
    EXPECT_EQ(attr(24, 68), 31);
    EXPECT_EQ(at(10, 10, 9), "Scrolling");
}

}  // namespace
}  // namespace tipsmith::testing
