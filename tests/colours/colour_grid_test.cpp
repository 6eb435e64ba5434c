/*
 * Checks MAKERAINBO, DEFAULTCOL and COLATCURS. MAKERAINBO draws the 128 colour codes, each in its
 * own attribute, on rows 1 to 9 and columns 0 to 63, and stores that block in COLPAD.HLP as the
 * character variable RAINBOW. A later call copies a usable cache to the screen as it is. A
 * missing, malformed or wrong-length cache is drawn afresh and rewritten. DEFAULTCOL and COLATCURS
 * place a selection frame around the grid cell of an attribute, taken from a palette slot or from
 * a cell line.
 */
#include "colours/colour_grid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/tables/memory_file.h"
#include "support/files.h"
#include "support/scripted_run.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

using testing::read_file;
using testing::write_file;

struct Grid : ::testing::Test, testing::ScriptedRun {
    testing::ScratchDir here{"ts_grid"};

    // Fills the whole screen with '?' on 0x4E, so any cell a call leaves untouched shows up.
    void scribble() {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) con.screen().at(r, c) = Cell{'?', 0x4E};
    }
    // 9 rows of 64 cells at 2 bytes each give the 1152 bytes checked below.
    std::string grid_cells() const { return con.SAVESCREEN(1, 0, 9, 63); }
    std::string cache() const { return read_file("COLPAD.HLP"); }
};

TEST_F(Grid, FirstCallDrawsAndCachesSecondCallCopiesTheCache) {
    scribble();
    MAKERAINBO(rt);
    const Screen& s = con.screen();
    std::string title;
    // 24 + 14 + 26 columns make the 64-column title row.
    for (int i = 0; i < 24; ++i) title += "═";
    title += " COLOUR CODES ";
    for (int i = 0; i < 26; ++i) title += "═";
    EXPECT_EQ(s.text(1, 0, 64), title);
    EXPECT_EQ(s.at(1, 0).attr, 0x1E);  // GR+/B
    EXPECT_EQ(s.text(2, 0, 8), "   0   1");
    EXPECT_EQ(s.at(2, 3).attr, 0x00);  // 0 in black on black
    EXPECT_EQ(s.text(9, 60, 4), " 127");
    EXPECT_EQ(s.at(9, 61).attr, 0x7F);  // bright white on white
    // Numbers take 4 columns, 16 to a row, starting at row 2. Row 3, column 56 is 16*1 + 56/4 =
    // 30.
    EXPECT_EQ(s.text(3, 56, 4), "  30");
    for (int c = 56; c < 60; ++c) EXPECT_EQ(s.at(3, c).attr, 30) << c;
    EXPECT_EQ(s.text(5, 64, 2), "??");  // nothing right of the grid
    EXPECT_EQ(con.colours().standard(), 0x1E);

    const std::vector<MemVar> vars = decode_memory_file(cache());
    ASSERT_EQ(vars.size(), 1u);
    EXPECT_EQ(vars[0].name, "RAINBOW");
    EXPECT_EQ(vars[0].text, grid_cells());
    EXPECT_EQ(vars[0].text.size(), 1152u);

    // The cache is shown as it is: a changed cell in it comes out changed.
    std::string rainbow = vars[0].text;
    // Row offset 1 and column 3 of the block, character byte: the '0' on screen row 2 becomes 'X'.
    rainbow[2 * (64 + 3)] = 'X';
    write_file("COLPAD.HLP", encode_memory_file({MemVar::character("RAINBOW", rainbow)}));
    const std::string kept = cache();
    scribble();
    MAKERAINBO(rt);
    EXPECT_EQ(grid_cells(), rainbow);
    EXPECT_EQ(con.screen().text(2, 0, 4), "   X");
    // A usable cache is only read; the file stays as it was.
    EXPECT_EQ(cache(), kept);
}

TEST_F(Grid, MonoKeepsTheNumbersInTheirColours) {
    rt.settings.MONO = true;
    MAKERAINBO(rt);
    EXPECT_EQ(con.screen().at(1, 10).attr, 0x07);
    EXPECT_EQ(con.screen().at(3, 57).attr, 30);
    EXPECT_EQ(con.screen().at(9, 63).attr, 127);
    EXPECT_EQ(con.colours().standard(), 0x07);
}

TEST_F(Grid, AnUnusableCacheIsDrawnAfreshAndRewritten) {
    MAKERAINBO(rt);
    const std::string good = cache();
    const std::string drawn = grid_cells();
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not a memory file", "hello, world"},
        {"truncated", good.substr(0, 600)},
        {"no RAINBOW", encode_memory_file({MemVar::character("RAINBOX", drawn)})},
        {"RAINBOW of another length", encode_memory_file({MemVar::character("RAINBOW", "ab")})},
        {"RAINBOW not text", encode_memory_file({MemVar::numeric("RAINBOW", 3)})},
    };
    // Each bad cache must still give the drawn grid and be replaced by the good file.
    for (const auto& [what, bytes] : cases) {
        write_file("COLPAD.HLP", bytes);
        scribble();
        MAKERAINBO(rt);
        EXPECT_EQ(grid_cells(), drawn) << what;
        EXPECT_EQ(cache(), good) << what;
    }
}

TEST_F(Grid, ACacheThatCannotBeWrittenStillGivesTheGrid) {
    MAKERAINBO(rt);
    const std::string drawn = grid_cells();
    std::filesystem::remove("COLPAD.HLP");
    // A directory named COLPAD.HLP can be neither read as a cache nor overwritten.
    std::filesystem::create_directory("COLPAD.HLP");  // neither readable nor replaceable
    scribble();
    MAKERAINBO(rt);
    EXPECT_EQ(grid_cells(), drawn);
    EXPECT_TRUE(std::filesystem::is_directory("COLPAD.HLP"));
}

TEST_F(Grid, FramePlacingsFollowTheAttribute) {
    MAKERAINBO(rt);
    SelectionFrame frame;
    rt.display.HELP_ATTR[5] = 126;
    DEFAULTCOL(rt, frame);
    // 126 = 16*7 + 14, which lands on grid row 9, column 56. The frame starts one row above, at
    // row 8, and stays open at the bottom because row 9 is the grid's last.
    EXPECT_EQ(frame.view().RROW, 8);
    EXPECT_EQ(frame.view().RCOL, 56);
    EXPECT_EQ(con.screen().at(9, 60).ch, 0xB3);    // open at the grid's last row
    EXPECT_EQ(con.screen().at(10, 60).ch, ' ');    // nothing below it
    EXPECT_EQ(con.screen().at(8, 56).attr, 0x8F);  // flashing
    EXPECT_EQ(con.colours().standard(), 0x07);

    // 254 is 126 with the 0x80 bit added, and it lands on the same place.
    rt.display.HELP_ATTR[5] = 254;  // hand-made palette: blink bit set
    DEFAULTCOL(rt, frame);
    EXPECT_EQ(frame.view().RROW, 8);
    EXPECT_EQ(frame.view().RCOL, 56);

    std::string m_line(144, ' ');
    m_line[20] = static_cast<char>(158);
    // 158 at position 20 lands where 30 does, so the frame moves to rows 2 to 4 and stops
    // flashing.
    COLATCURS(rt, frame, m_line, 20);
    EXPECT_EQ(frame.view().RROW, 2);
    EXPECT_EQ(frame.view().RCOL, 56);
    EXPECT_EQ(con.screen().at(2, 56).attr, 0x07);     // steady
    // Row 8 shows the grid number 110 (16*6 + 14) again where the old frame was.
    EXPECT_EQ(con.screen().text(8, 56, 5), " 110 ");  // the old place is put back

    rt.settings.MONO = true;
    // Attribute 1 sits on grid row 2, column 4, so its frame covers the title row at row 1.
    rt.display.HELP_ATTR[5] = 1;
    DEFAULTCOL(rt, frame);
    EXPECT_EQ(con.screen().at(1, 4).attr, 0x8F);  // flashing on a monochrome display too
    COLATCURS(rt, frame, m_line, 20);
    EXPECT_EQ(con.screen().at(2, 56).attr, 0x0F);  // W+/N
    EXPECT_EQ(con.screen().at(1, 4).ch, 0xCD);     // the title row comes back
    // A position past the line's end gives attribute 0.
    COLATCURS(rt, frame, m_line, 500);             // past the line: attribute 0
    EXPECT_EQ(frame.attribute(), 0);
}

}  // namespace
}  // namespace tipsmith
