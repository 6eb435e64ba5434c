#include "capture/panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "capture/cell_editor.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/console/scripted_backend.h"
#include "support/probe_keys.h"
#include "support/recording_backend.h"

namespace tipsmith {
namespace {

// A panel whose cells tell where they came from: the character is 'a' + the
// column, the attribute 16 * (row + 1) + column (both modulo what fits).
Panel lettered(int depth, int width) {
    std::string cells;
    for (int r = 0; r < depth; ++r)
        for (int c = 0; c < width; ++c) cells += {char('a' + c % 26), char(16 * (r + 1) + c % 16)};
    return Panel::place(depth, width, cells);
}

std::string chars(const std::string& row) {
    std::string s;
    for (std::size_t i = 0; i < row.size(); i += 2) s += row[i];
    return s;
}

TEST(Panel, StartsAtColumnOneOrZeroAndReadsWhatTheImageHolds) {
    Panel p = lettered(3, 60);
    EXPECT_EQ(std::make_tuple(p.view().BT, p.view().BL, p.view().BB, p.view().BR),
              std::make_tuple(0, 1, 2, 60));
    Panel full = Panel::place(25, 80, std::string(4000, 'x'));
    EXPECT_EQ(std::make_tuple(full.view().BL, full.view().BR, full.view().BB),
              std::make_tuple(0, 79, 24));
    EXPECT_FALSE(full.move(0, 1));  // 80 wide: it cannot move
    EXPECT_FALSE(full.move(1, 0));

    // An IMAGE shorter than DEPTH x WIDTH cells: the rest are blanks in 7.
    Panel shortp = Panel::place(2, 3, "AbCd");
    EXPECT_EQ(shortp.view().BH_SAVE[0], std::string("AbCd \x07"));
    EXPECT_EQ(shortp.view().BH_SAVE[1], std::string(" \x07 \x07 \x07"));
    EXPECT_EQ(shortp.BINFILE().size(), 12u);
    // Numbers out of range are held to the screen.
    Panel big = Panel::place(99, -4, "");
    EXPECT_EQ(std::make_pair(big.view().DEPTH, big.view().WIDTH), std::make_pair(25, 0));
    EXPECT_TRUE(big.empty());
    big.show_row_line();
    EXPECT_FALSE(big.line_shown());
}

TEST(Panel, MovesWithinTheScreen) {
    Panel p = lettered(3, 60);
    EXPECT_TRUE(p.move(0, -1));
    EXPECT_FALSE(p.move(0, -1));  // column 0
    EXPECT_FALSE(p.move(-1, 0));  // row 0
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(p.move(0, 1));
    EXPECT_EQ(p.view().BR, 79);
    EXPECT_FALSE(p.move(0, 1));
    for (int i = 0; i < 22; ++i) EXPECT_TRUE(p.move(1, 0));
    EXPECT_EQ(p.view().BB, 24);
    EXPECT_FALSE(p.move(1, 0));
}

TEST(Panel, RowLineInsertsBlankRowsInTheColoursAboveAndDeletesAllButTheFirst) {
    Panel p = lettered(3, 4);
    p.move(2, 0);  // rows 2 to 4
    p.show_row_line();
    EXPECT_EQ(p.view().H, 3);
    p.move_row_line(-1);
    EXPECT_EQ(p.view().H, 2);
    p.move_row_line(-1);
    EXPECT_EQ(p.view().H, 2);  // not past the first row

    // On the first row: a blank row in the first row's colours comes above.
    EXPECT_FALSE(p.delete_row());
    ASSERT_TRUE(p.insert_row());
    EXPECT_EQ(p.view().DEPTH, 4);
    EXPECT_EQ(p.view().BB, 5);
    EXPECT_EQ(p.view().BH_SAVE[0], std::string(" \x10 \x11 \x12 \x13"));
    EXPECT_EQ(chars(p.view().BH_SAVE[1]), "abcd");

    // Lower down: a copy of the row above the line, blanked.
    p.move_row_line(3);
    EXPECT_EQ(p.view().H, 5);
    ASSERT_TRUE(p.insert_row());
    EXPECT_EQ(p.view().BH_SAVE[3], std::string(" \x20 \x21 \x22 \x23"));
    ASSERT_TRUE(p.delete_row());
    ASSERT_TRUE(p.delete_row());
    EXPECT_EQ(p.view().DEPTH, 3);
    EXPECT_EQ(p.view().H, 4);  // the line stays on the panel's last row
    EXPECT_EQ(p.BINFILE().size(), 3u * 4 * 2);
    ASSERT_TRUE(p.delete_row());
    ASSERT_TRUE(p.delete_row());
    EXPECT_EQ(p.view().H, p.view().BT);  // one row left: the line on it
    EXPECT_FALSE(p.delete_row());

    // A row line moved onto row 0 is gone.
    Panel top = lettered(3, 4);
    top.show_row_line();
    top.move_row_line(-1);
    EXPECT_FALSE(top.line_shown());
    // Nothing grows past row 24.
    Panel tall = lettered(24, 4);
    tall.move(1, 0);
    tall.show_row_line();
    EXPECT_FALSE(tall.insert_row());
    tall.move(-1, 0);
    tall.show_row_line();
    EXPECT_TRUE(tall.insert_row());
    EXPECT_EQ(tall.view().BB, 24);
}

TEST(Panel, ColumnLineInsertsAndDeletesColumns) {
    Panel p = lettered(2, 5);  // columns 1 to 5
    p.show_column_line();
    EXPECT_EQ(p.view().V, 3);
    ASSERT_TRUE(p.insert_column());  // in front of 'c', in 'c''s attribute
    EXPECT_EQ(p.view().V, 4);
    EXPECT_EQ(p.view().BR, 6);
    EXPECT_EQ(chars(p.view().BH_SAVE[0]), "ab cde");
    EXPECT_EQ(p.view().BH_SAVE[1].substr(4, 2), std::string(" \x22"));
    p.move_column_line(10);
    EXPECT_EQ(p.view().V, 6);
    ASSERT_TRUE(p.delete_column());
    EXPECT_EQ(p.view().V, 5);  // held on the new last column
    EXPECT_EQ(chars(p.view().BH_SAVE[1]), "ab cd");
    p.move_column_line(-10);
    EXPECT_EQ(p.view().V, 1);
    EXPECT_FALSE(p.delete_column());  // the first column stays
    p.move(0, -1);
    p.show_column_line();  // middle of columns 0 to 4
    EXPECT_EQ(p.view().V, 2);
    p.move_column_line(-2);
    EXPECT_FALSE(p.line_shown());  // onto column 0
    // An 80-wide panel takes no column more until one goes.
    Panel wide = lettered(1, 80);
    wide.show_column_line();
    EXPECT_FALSE(wide.insert_column());
    EXPECT_TRUE(wide.delete_column());
    EXPECT_TRUE(wide.move(0, 1));
}

TEST(Getnewchar, AttributeKeys) {
    const struct {
        int key, from, to;
    } cases[] = {
        {'4', 7, 120},        {'4', 0x1F, 0x0F},    {'6', 112, 0},     {'6', 7, 23},
        {'8', 15, 0},         {'8', 0x17, 0x18},    {'2', 0x10, 0x1F}, {'2', 0x17, 0x16},
        {key::kAltF, 7, 135}, {key::kAltF, 135, 7}, {'x', 9, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(step_attribute(c.key, c.from), c.to) << "key " << c.key << " on " << c.from;
}

struct EditorScreen {
    ScriptedBackend backend;
    Console con{backend};
    Panel p = lettered(3, 5);  // rows 0 to 2, columns 1 to 5; the cursor starts on row 1, column 3

    void run(const std::vector<int>& keys) {
        con.RESTSCREEN(p.view().BT, p.view().BL, p.view().BB, p.view().BR, p.BINFILE());
        backend.keys(keys);
        GETNEWCHAR(con, p);
        EXPECT_EQ(backend.pending(), 0u);
    }
    std::string row_chars(int r) { return chars(p.view().BH_SAVE[r]); }
};

// The arrows, the attribute keys, F6 and Esc act as the cell editor's own;
// every other key types its character over the cursor cell.
TEST(Getnewchar, TheKeysOfItsTableActAndAnyOtherTypes) {
    const std::vector<int> acting = {key::kLeft, key::kRight, key::kUp,   key::kDown, '4',      '6',
                                     '8',        '2',         key::kAltF, key::F(6),  key::kEsc};
    for (int k : testing::probe_keys()) {
        if (k == key::kEsc) continue;
        EditorScreen s;
        s.run({k, key::kEsc});
        const bool own = std::find(acting.begin(), acting.end(), k) != acting.end();
        EXPECT_EQ(s.row_chars(1)[2], own ? 'c' : static_cast<char>(k & 0xFF)) << "key " << k;
    }
}

TEST(Getnewchar, TypingReplacesAndMovesRightUpToTheEdge) {
    EditorScreen s;
    s.run({'X', 'Y', 'Z', 'W', key::kEsc});
    EXPECT_EQ(s.row_chars(1), "abXYW");
    // The screen shows the panel as edited, the frame gone.
    ScriptedBackend b;
    Console ref{b};
    ref.RESTSCREEN(s.p.view().BT, s.p.view().BL, s.p.view().BB, s.p.view().BR, s.p.BINFILE());
    EXPECT_EQ(s.con.SAVESCREEN(), ref.SAVESCREEN());
}

// The frame around the cursor is its rows above and below: the cells beside
// the cursor, the one just typed among them, stay in sight while it waits.
TEST(Getnewchar, TheCellJustTypedStaysInSightBesideTheCursor) {
    testing::RecordingBackend backend;
    Console con{backend};
    Panel p = lettered(3, 5);  // the cursor starts on row 1, column 3
    con.RESTSCREEN(p.view().BT, p.view().BL, p.view().BB, p.view().BR, p.BINFILE());
    backend.keys({'X', key::kEsc});
    GETNEWCHAR(con, p);
    bool waited = false;  // a screen with the frame around column 4
    for (const Screen& s : backend.frames) {
        if (s.at(0, 3).ch != 0xC9) continue;
        waited = true;
        EXPECT_EQ(s.at(1, 3).ch, 'X');
        EXPECT_EQ(s.at(1, 5).ch, 'e');
        EXPECT_EQ(s.at(2, 5).ch, 0xBC);  // the frame's bottom right corner
    }
    EXPECT_TRUE(waited);
}

// A step to attribute 0 (black on black) is refused with "Invalid colour":
// the cell keeps its colour and the editor goes on.
TEST(Getnewchar, AStepToAttributeZeroIsRefused) {
    const struct {
        int key;
        char from;
    } cases[] = {{'6', '\x70'}, {'4', '\x10'}, {'8', '\x0F'}, {'2', '\x01'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        testing::RecordingBackend backend;
        Console con{backend};
        Panel p = Panel::place(1, 1, std::string{'x', c.from});
        backend.keys({c.key, ScriptedBackend::kTimeout, key::kEsc});
        GETNEWCHAR(con, p);
        EXPECT_EQ(p.view().BH_SAVE[0], (std::string{'x', c.from}));
        bool flashed = false;
        for (const Screen& f : backend.frames)
            flashed = flashed || f.text(12, 0, kCols).find("Invalid colour") != std::string::npos;
        EXPECT_TRUE(flashed);
        EXPECT_EQ(backend.pending(), 0u);
    }
}

// fit keeps the middle columns and moves the panel's left edge.
TEST(Panel, FitKeepsTheMiddleColumns) {
    std::string cells;
    for (int c = 0; c < 80; ++c) cells += std::string{static_cast<char>('0' + c % 40), '\x07'};
    Panel wide = Panel::place(1, 80, cells);
    wide.fit(1, 72);
    EXPECT_EQ(wide.view().WIDTH, 72);
    EXPECT_EQ(wide.view().BL, 1);
    EXPECT_EQ(wide.view().BR, 72);
    EXPECT_EQ(wide.view().BH_SAVE[0], cells.substr(8, 144));

    Panel narrow = Panel::place(1, 3,
                                "a\x07"
                                "b\x07"
                                "c\x07");
    narrow.move(0, -1);
    narrow.fit(1, 72);
    EXPECT_EQ(narrow.view().BL, 1);
    EXPECT_EQ(narrow.view().BR, 3);
    EXPECT_EQ(narrow.view().BH_SAVE[0],
              "a\x07"
              "b\x07"
              "c\x07");
}

TEST(Getnewchar, AttributeKeysRecolourTheCellAndPaintingCarriesTheAttribute) {
    EditorScreen s;
    // Row 1 attributes are 0x20 + column. 6 on 0x22 gives 0x32.
    s.run({'6', key::kLeft, key::F(6), '8', key::kLeft, key::kDown, key::kEsc});
    EXPECT_EQ(s.p.view().BH_SAVE[1][5], '\x32');
    EXPECT_EQ(s.p.view().BH_SAVE[1][3], '\x22');  // painting from column 2: 0x21 + 1
    EXPECT_EQ(s.p.view().BH_SAVE[1][1],
              '\x22');  // and on column 1, which the cursor left downwards
    EXPECT_EQ(s.p.view().BH_SAVE[2][1], '\x22');  // the last cell, set as Esc ends
    EXPECT_EQ(s.row_chars(1), "abcde");
    // Without painting the attribute is the cell's own again.
    EditorScreen t;
    t.run({'6', key::kLeft, key::kLeft, key::kEsc});
    EXPECT_EQ(t.p.view().BH_SAVE[1],
              "a\x20"
              "b\x21"
              "c\x32"
              "d\x23"
              "e\x24");
}

}  // namespace
}  // namespace tipsmith
