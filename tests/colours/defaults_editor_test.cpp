/*
 * Checks the defaults editor run by SETDEFS. It has a panel of seven option slots on the right,
 * the colour grid above, and an example help screen below drawn in the slots' colours. F3 moves
 * between the panel and the grid, F2 assigns the grid colour to the current slot, Ctrl-F2 writes
 * palette.hlp after a question, and Esc leaves, asking first when a change is unsaved. The fixture
 * sets the seven slots to the built-in attributes before each test. The backend records one screen
 * for each key read, so frame n is the screen as key n is read and frame 0 is the entry screen.
 */
#include "colours/defaults_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "platform/console/keys.h"
#include "support/byte_strings.h"
#include "support/files.h"
#include "support/probe_keys.h"
#include "support/recording_backend.h"
#include "support/screen_strings.h"
#include "support/temp_dir.h"
#include "support/test_screen.h"

namespace tipsmith {
namespace {

using testing::bytes;
using testing::repeat;

// Stands for no key before the timeout, which ends a timed pause.
constexpr int kNoKey = ScriptedBackend::kTimeout;
// The key codes sent for F2 and F3.
constexpr int kF2 = -1, kF3 = -2;
// Slot attributes in option order, Borders first and Applic B/gnd last.
constexpr std::array<int, 7> kBuiltin{113, 94, 127, 111, 63, 126, 7};

// Rows 14 to 24 of the example, as drawn left of the option panel (row 14)
// or up to column 78 (rows 15 to 24).
const std::vector<std::string> kExampleRows = {
    "░░░░░░░░░░░░░░░░░░░░░╔════════════════════════════════════╗░░░░░",
    "░B╔══════════════════║             HELP TOPICS            ║══════════════════╗B",
    "░A║  Overview        ╟────────────────────────────────────╢ Topic   1 of  56 ║A",
    "░C║──────────────────║How to use On-Screen Help           ║──────────────────║C",
    "░K║ Throughout those ║Program Overview                    ║en itself,        ░K",
    "░G║ At almost any poi║Entry Form Menu Options             ║pressing <F1>.    ░G",
    "░R║ Usually the scree╟────────────────────────────────────╢rtinent to the    ░R",
    "░O║──────────────────║   Highlight your selection then    ║──────────────────║O",
    "░U║             Use <║      press <Enter>, or press       ║nt Topic,         ║U",
    "░N║  <PgDn> next Topi║     <Esc> to finish using Help.    ║sc> to exit Help. ║N",
    "░D╚══════════════════╚════════════════════════════════════╝══════════════════╝D",
};

struct Defaults : ::testing::Test, testing::TestScreen {
    testing::ScratchDir here{"ts_defaults"};

    Defaults() {
        for (int s = 0; s < 7; ++s) rt.display.HELP_ATTR[s] = kBuiltin[s];
    }

    // Runs the editor on `keys`; every key must be used.
    void run(const std::vector<int>& keys) {
        // Queues the keys. SETDEFS runs until it leaves, and every queued key must have been read
        // by then.
        backend.keys(keys);
        SETDEFS(rt);
        EXPECT_EQ(backend.pending(), 0u) << "keys left over";
    }
    const Screen& at_key(std::size_t n) const { return backend.frames.at(n); }
    static int attr(const Screen& s, int r, int c) { return s.at(r, c).attr; }
    static void expect_attrs(const Screen& s, int r, int c, int len, int a, const char* what) {
        for (int i = 0; i < len; ++i) EXPECT_EQ(s.at(r, c + i).attr, a) << what << " col " << c + i;
    }
    // Copies the seven HELP_ATTR slots, so they can be compared with a whole array.
    std::array<int, 7> slots() const {
        std::array<int, 7> a{};
        for (int s = 0; s < 7; ++s) a[s] = rt.display.HELP_ATTR[s];
        return a;
    }
};

TEST_F(Defaults, EntryScreenCellByCellAndEscLeavesAtOnce) {
    run({key::kEsc});
    // Esc is read once and leaves at once, so only the entry screen is recorded.
    ASSERT_EQ(backend.frames.size(), 1u);
    const Screen& s = at_key(0);

    EXPECT_EQ(s.text(13, 0, 64), repeat("░", 64));
    EXPECT_EQ(s.text(14, 0, 80), kExampleRows[0] + repeat("█", 16));
    // Rows 15 to 24 end with one background cell at column 79.
    for (int r = 15; r <= 24; ++r) EXPECT_EQ(s.row_text(r), kExampleRows[r - 14] + "░") << r;

    const std::vector<std::string> labels = {
        " Borders      ", " Index Title  ", " Index Body   ",     " Index Select ",
        " Help Title   ", " Help Body    ", " Applic B/gnd\u00A0"};
    // Labels sit on odd rows 1 to 13, each in its own slot's attribute.
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(s.text(2 * k + 1, 65, 14), labels[k]) << k;
        expect_attrs(s, 2 * k + 1, 65, 14, kBuiltin[k], "label");
    }
    // The panel: blocks in N+/N, the current option framed and flashing.
    EXPECT_EQ(s.text(0, 64, 16), "┌──────────────┐");
    EXPECT_EQ(s.text(2, 64, 16), "└──────────────┘");
    expect_attrs(s, 0, 64, 16, 0x8F, "option frame");
    EXPECT_EQ(s.text(4, 64, 16), repeat("█", 16));
    expect_attrs(s, 4, 64, 16, 0x08, "separator");
    // Row 5 keeps the panel's edge blocks at columns 64 and 79.
    EXPECT_EQ(s.text(5, 64, 1) + s.text(5, 79, 1), "██");

    EXPECT_EQ(s.text(0, 55, 9), "Options─►");
    expect_attrs(s, 0, 55, 9, 0x9E, "GR+*/B");
    EXPECT_EQ(s.text(11, 0, 64),
              "↑↓ to select, <F3> switch to colour select, <^F2> Save to disk  ");
    EXPECT_EQ(attr(s, 11, 1), 0x9F);
    EXPECT_EQ(attr(s, 11, 2), 0x1E);
    EXPECT_EQ(s.text(12, 0, 20), "     <Esc> to abort ");
    EXPECT_EQ(attr(s, 12, 5), 0x1E);

    // The grid, with the frame steady on the help-body colour 126.
    EXPECT_EQ(s.text(1, 24, 14), " COLOUR CODES ");
    // Each grid row holds 16 codes, so row 3 starts at 16.
    EXPECT_EQ(s.text(3, 0, 8), "  16  17");
    EXPECT_EQ(attr(s, 3, 7), 17);
    EXPECT_EQ(s.text(8, 56, 5), "┌───┐");
    EXPECT_EQ(s.text(9, 56, 5), "│126│");
    EXPECT_EQ(attr(s, 8, 56), 0x07);
    EXPECT_EQ(attr(s, 9, 58), 126);

    // The example, region by region (later regions win).
    struct Named {
        int row, col, slot;
    };
    const std::vector<Named> cells = {
        {14, 21, 1}, {14, 58, 1}, {15, 2, 1},  {24, 77, 1}, {21, 3, 1},  {20, 21, 1},
        {15, 33, 1}, {15, 34, 2}, {15, 46, 2}, {18, 22, 3}, {19, 57, 3}, {17, 22, 4},
        {17, 57, 4}, {16, 4, 5},  {16, 20, 5}, {16, 21, 1}, {18, 3, 6},  {20, 20, 6},
        {18, 59, 6}, {20, 76, 6}, {13, 0, 7},  {13, 63, 7}, {14, 0, 7},  {14, 20, 7},
        {14, 59, 7}, {14, 63, 7}, {24, 0, 7},  {22, 1, 7},  {15, 78, 7}, {24, 79, 7},
    };
    for (const Named& c : cells)
        EXPECT_EQ(attr(s, c.row, c.col), kBuiltin[c.slot - 1])
            << "row " << c.row << " col " << c.col << " slot " << c.slot;

    // Nothing is changed or saved. COLPAD.HLP exists because the grid was drawn.
    EXPECT_EQ(slots(), kBuiltin);
    EXPECT_FALSE(std::filesystem::exists("palette.hlp"));
    EXPECT_TRUE(std::filesystem::exists("COLPAD.HLP"));
    EXPECT_TRUE(backend.tones.empty());
}

TEST_F(Defaults, OptionsWrapAndTheOldFrameGoes) {
    run({key::kUp, key::kDown, key::kDown, 'x', key::kEsc});
    // Up from Borders (top row 0) wraps to Applic B/gnd (row 12), Down wraps back to row 0, and
    // Down again reaches row 2. The key 'x' moves nothing.
    const std::vector<int> tops = {0, 12, 0, 2, 2};
    for (std::size_t k = 0; k < tops.size(); ++k) {
        const Screen& s = at_key(k);
        for (int row = 0; row <= 14; row += 2) {
            const std::string corner = row == tops[k] ? "┌" : row == tops[k] + 2 ? "└" : "█";
            EXPECT_EQ(s.text(row, 64, 1), corner) << "key " << k << " row " << row;
            EXPECT_EQ(attr(s, row, 64), corner == "█" ? 0x08 : 0x8F)
                << "key " << k << " row " << row;
        }
    }
    // While Applic B/gnd is current, its frame ends at row 14.
    EXPECT_EQ(at_key(1).text(14, 64, 16), "└──────────────┘");
}

TEST_F(Defaults, AnAssignedColourShowsAtOnceAndLeavingWithoutSavingPutsAllSlotsBack) {
    // F3 puts the grid frame on 126. Down wraps from the grid's last row to 14, and Down again
    // reaches 30. The frame stays there, so the later Left gives 29.
    run({key::kDown, kF3, key::kDown, key::kDown, kF2,                // Index Title := 30
         key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,  // Applic B/gnd
         kF3, key::kLeft, kF2,                                        // := 29
         key::kEsc, 'n', key::kEsc, 'Y'});
    // Frame 2 is read in the grid, after F3.
    const Screen& picking = at_key(2);
    EXPECT_EQ(picking.text(11, 0, 64),
              "↑↓→← to select, <F3> options, <F2> save colour & goto options   ");
    EXPECT_EQ(attr(picking, 11, 3), 0x9F);
    EXPECT_EQ(attr(picking, 11, 4), 0x1E);
    EXPECT_EQ(attr(picking, 2, 64), 0x07);  // option frame steady
    EXPECT_EQ(attr(picking, 8, 56), 0x8F);  // selection frame flashing

    // Read after the first F2: the slot, its label and the example's index title all show 30 at
    // once.
    const Screen& assigned = at_key(5);
    expect_attrs(assigned, 3, 65, 14, 30, "Index Title label");
    expect_attrs(assigned, 15, 34, 13, 30, "index title");
    // Column 33 is not part of the index title and keeps the Borders colour 113.
    EXPECT_EQ(attr(assigned, 15, 33), 113);
    EXPECT_EQ(assigned.text(2, 56, 5), "┌───┐");
    EXPECT_EQ(attr(assigned, 2, 56), 0x07);
    EXPECT_EQ(assigned.text(11, 0, 64),
              "↑↓ to select, <F3> switch to colour select, <^F2> Save to disk  ");

    const Screen& background = at_key(13);
    EXPECT_EQ(attr(background, 13, 0), 29);
    EXPECT_EQ(attr(background, 24, 79), 29);
    expect_attrs(background, 13, 65, 14, 29, "Applic B/gnd label");

    const Screen& question = at_key(14);
    EXPECT_EQ(question.text(13, 30, 19), "EXIT WITHOUT SAVING");
    EXPECT_EQ(question.text(14, 36, 6), "(Y/-)?");
    EXPECT_EQ(attr(question, 13, 30), 0x4E);
    EXPECT_EQ(question.text(10, 19, 42), repeat("█", 42));
    EXPECT_EQ(question.text(11, 20, 10), "          ");

    // "n": the question goes, the assignments stay.
    const Screen& back = at_key(15);
    // After 'n', rows 10 to 17 match the screen from before the question, so the box was fully
    // removed.
    for (int r = 10; r <= 17; ++r) EXPECT_EQ(back.text(r, 19, 42), at_key(13).text(r, 19, 42)) << r;
    EXPECT_EQ(attr(back, 15, 34), 30);

    // Leaving without saving puts back all the slots, both the 30 and the 29.
    EXPECT_EQ(slots(), kBuiltin);
    EXPECT_FALSE(std::filesystem::exists("palette.hlp"));
}

TEST_F(Defaults, SaveAnsweredNoKeepsTheChangeUnsavedAndYesWritesThePalette) {
    // Up from 126 gives 110.
    run({kF3, key::kUp, kF2,                 // Borders := 110
         key::kCtrlF2, 'n', key::kEsc, 'x',  // not saved: leaving still asks
         key::kCtrlF2, 'y', kNoKey,          // saved
         key::kEsc});                        // leaves without a question
    // Frame 4 is read after Ctrl-F2.
    const Screen& ask = at_key(4);
    EXPECT_EQ(ask.text(12, 23, 32), "This will irreversibly overwrite");
    EXPECT_EQ(ask.text(13, 21, 37), "your present default colour settings.");
    EXPECT_EQ(ask.text(15, 32, 14), "Proceed (Y/-)?");
    EXPECT_EQ(attr(ask, 15, 32), 0x4E);
    // The Ctrl-F2 answered 'n' saved nothing, so Esc still asks before leaving.
    EXPECT_EQ(at_key(6).text(13, 30, 19), "EXIT WITHOUT SAVING");

    // Frame 9 is read during the pause after 'y', which kNoKey then ends.
    const Screen& written = at_key(9);
    EXPECT_EQ(written.text(12, 32, 15), "D E F A U L T S");
    EXPECT_EQ(written.text(14, 33, 13), "W R I T T E N");
    EXPECT_EQ(written.text(11, 20, 40), std::string(40, ' '));
    EXPECT_EQ(written.text(10, 19, 1), "█");
    EXPECT_EQ(attr(written, 16, 59), 0x4E);

    EXPECT_EQ(at_key(10).text(12, 32, 15), at_key(3).text(12, 32, 15));  // box gone
    // The file holds the seven slot values in option order, followed by one byte 26.
    EXPECT_EQ(testing::read_file("palette.hlp"), bytes({110, 94, 127, 111, 63, 126, 7, 26}));
    EXPECT_EQ(rt.display.HELP_COL[0], NOTOCHAR(110));
    // The same two-tone pair comes twice in this run.
    EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{200, 1}, {300, 2}, {200, 1}, {300, 2}}));
}

// A save is what leaving without saving comes back to: the slot saved stays,
// only the change after the save is undone, and the next save writes the
// saved colour again.
TEST_F(Defaults, LeavingWithoutSavingAfterASaveKeepsWhatWasSaved) {
    run({kF3, key::kUp, kF2, key::kCtrlF2, 'y', kNoKey,  // Borders := 110, saved
         key::kDown, kF3, key::kLeft, kF2,               // Index Title := 109
         key::kEsc, 'y'});                               // exit without saving
    std::array<int, 7> saved = kBuiltin;
    saved[0] = 110;
    // Borders keeps the saved 110, while Index Title goes back from 109 to 94.
    EXPECT_EQ(slots(), saved);

    // The second run starts from the saved slots. Right from 126 gives 127 for Index Title, and
    // Borders is written again as 110.
    run({key::kDown, kF3, key::kRight, kF2, key::kCtrlF2, 'y', kNoKey, key::kEsc});
    EXPECT_EQ(testing::read_file("palette.hlp"), bytes({110, 127, 127, 111, 63, 126, 7, 26}));
}

// Esc, which ends the "D E F A U L T S / W R I T T E N" pause, leaves the
// editor too; after a failed save it asks first, as the change is unsaved.
TEST_F(Defaults, EscDuringTheWrittenPauseLeavesTheEditor) {
    // The run consumes every key, so the Esc that ends the pause also leaves without a question.
    run({kF3, key::kUp, kF2, key::kCtrlF2, 'y', key::kEsc});
    EXPECT_EQ(testing::read_file("palette.hlp"), bytes({110, 94, 127, 111, 63, 126, 7, 26}));

    // A directory in its place makes the next save fail.
    std::filesystem::remove("palette.hlp");
    std::filesystem::create_directory("palette.hlp");
    backend.frames.clear();
    // Up twice from 126 gives 94. The save fails, so Esc leads to the question, which the final
    // 'y' answers.
    run({kF3, key::kUp, key::kUp, kF2, key::kCtrlF2, 'y', key::kEsc, ' ', 'y'});  // := 94
    EXPECT_EQ(backend.frames.back().text(13, 30, 19), "EXIT WITHOUT SAVING");
    // Borders goes back to the 110 saved in the first run, not to the 94 of the failed save.
    EXPECT_EQ(slots(), (std::array<int, 7>{110, 94, 127, 111, 63, 126, 7}));
}

TEST_F(Defaults, BlackOnBlackIsRefusedAndEscInTheGridLeaves) {
    // Down wraps 126 to 14, and Right twice reaches 0 on grid row 2. After the refusal, Up from 0
    // wraps to 112.
    run({kF3, key::kDown, key::kRight, key::kRight, kF2, kNoKey,  // on 0: refused
         key::kUp, kF2,                                           // Borders := 112
         kF3, key::kEsc, 'y'});                                   // Esc in the grid
    // The frame around code 0 starts on row 1.
    EXPECT_EQ(at_key(4).text(1, 0, 5), "┌───┐");
    const Screen& refused = at_key(5);
    EXPECT_NE(refused.row_text(12).find("Invalid colour"), std::string::npos);
    // The refusal's tone is the only one heard in this run.
    EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{300, 4}}));
    EXPECT_EQ(at_key(6).text(1, 0, 5), "┌───┐");  // still choosing, box gone
    EXPECT_EQ(at_key(6).row_text(12).find("Invalid colour"), std::string::npos);
    // The Borders label shows the assigned 112.
    EXPECT_EQ(attr(at_key(8), 1, 65), 112);
    EXPECT_EQ(at_key(10).text(13, 30, 19), "EXIT WITHOUT SAVING");
    // The final 'y' leaves without saving, so the slots are the built-in ones again.
    EXPECT_EQ(slots(), kBuiltin);
}

TEST_F(Defaults, APaletteThatCannotBeWrittenIsReportedAndStaysUnsaved) {
    std::filesystem::create_directory("palette.hlp");
    run({kF3, key::kUp, kF2, key::kCtrlF2, 'y', kNoKey, ' ', key::kEsc, 'y'});
    // The written notice still shows even though the file could not be written.
    EXPECT_EQ(at_key(5).text(12, 32, 15), "D E F A U L T S");  // shown all the same
    const Screen& told = at_key(6);
    EXPECT_EQ(told.text(23, 1, 59), "palette.hlp could not be written: nothing was saved        ");
    expect_attrs(told, 23, 1, 59, 0x3C, "R+/BG");
    // Frame 7 is read after the space; row 23 is the example again.
    EXPECT_EQ(at_key(7).row_text(23), kExampleRows[9] + "░");
    EXPECT_EQ(at_key(8).text(13, 30, 19), "EXIT WITHOUT SAVING");
    EXPECT_EQ(rt.display.DEF_ATTR, 126);
    // The last tone differs from the pair the save question sounds.
    EXPECT_EQ(backend.tones.back(), (ToneRecord{100, 1}));
}

// The option panel and the grid each act on their own keys only: any other
// key leaves the screen as it was and sounds nothing.
TEST_F(Defaults, InEachPartOnlyTheKeysOfItsTableAct) {
    using Mode = DefaultsEditor::Mode;
    // For each mode: the keys that reach it from entry, and the keys its table must hold.
    const struct {
        Mode mode;
        std::vector<int> to;  // from the entry
        std::vector<int> acting;
    } parts[] = {
        {Mode::kOptions, {}, {key::kDown, key::kUp, kF3, key::kCtrlF2, key::kF1, key::kEsc}},
        {Mode::kGrid,
         {kF3},
         {key::kRight, key::kLeft, key::kDown, key::kUp, kF2, kF3, key::kEsc, key::kF1}},
    };
    // Used only to ask which keys each mode's table holds.
    const DefaultsEditor editor(rt);
    for (const auto& part : parts) {
        // A probe key must be in the mode's table exactly when it is in the acting list.
        for (int k : testing::probe_keys())
            EXPECT_EQ(editor.keys().find(part.mode, k) != nullptr,
                      std::find(part.acting.begin(), part.acting.end(), k) != part.acting.end())
                << "key " << k;
        std::vector<int> keys = part.to;
        keys.push_back(key::kEsc);
        run(keys);
        // The frames of a plain run into the mode and out again, compared below with runs that
        // insert one more key.
        const std::vector<Screen> without = backend.frames;
        for (int k : testing::probe_keys_except(part.acting)) {
            backend.frames.clear();
            keys = part.to;
            keys.insert(keys.end(), {k, key::kEsc});
            run(keys);
            // one_repeat_more compares the run with the extra key against the plain run; it must
            // hold for every non-acting key.
            EXPECT_TRUE(testing::one_repeat_more(without, backend.frames)) << "key " << k;
        }
        backend.frames.clear();
    }
    // No probe key sounded anything in either mode.
    EXPECT_TRUE(backend.tones.empty());
}

// The frame on the grid's last row and column stays inside the grid: the
// option panel beside it is whole, before F2 and after it, with the frame
// whole too (no half frame left by the panel redrawn over it).
TEST_F(Defaults, TheFrameOnTheLastColumnNeitherCoversNorLosesToTheOptionPanel) {
    // Right from 126 gives 127, the grid's last row and column.
    run({kF3, key::kRight, kF2, key::kEsc, 'y'});
    // Frames 2 and 3 are read before F2 and after it.
    for (const std::size_t k : {2u, 3u}) {
        const Screen& s = at_key(k);
        EXPECT_EQ(s.text(8, 60, 5), "┌───█") << k;
        EXPECT_EQ(s.text(9, 60, 5), "│127█") << k;
        // Nothing is drawn below the frame, because it is open at the grid's last row.
        EXPECT_EQ(s.text(10, 60, 5), "    █") << k;
    }
    EXPECT_EQ(attr(at_key(3), 8, 60), 0x07);  // steady once assigned
}

// On a monochrome display the frame around the current option is W/N, not
// flashing.
TEST_F(Defaults, UnderMonoTheOptionFrameIsSteady) {
    rt.settings.MONO = true;
    run({key::kDown, key::kEsc});
    for (std::size_t k = 0; k < 2; ++k) {
        // Borders is framed first at row 0, and after Down the frame is at row 2.
        const int top = k == 0 ? 0 : 2;
        EXPECT_EQ(at_key(k).text(top, 64, 1), "┌") << k;
        EXPECT_EQ(attr(at_key(k), top, 64), 0x07) << k;
        EXPECT_EQ(attr(at_key(k), top + 2, 79), 0x07) << k;
    }
}

}  // namespace
}  // namespace tipsmith
