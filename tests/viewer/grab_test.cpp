// Screen grabbing: the frame's edge moves, what each frame stores, and the
// choice menu and description paths that store nothing.
#include <cstdlib>
#include <filesystem>

#include "platform/console/keys.h"
#include "platform/tables/work_areas.h"
#include "support/probe_keys.h"
#include "support/screen_strings.h"
#include "viewer/capture_table.h"
#include "viewer/grab.h"
#include "viewer_fixture.h"

namespace tipsmith {
namespace {

namespace fs = std::filesystem;
using testing::repeat;
using testing::text_at;
using testing::ViewerTest;

// The cells of rows t..b, columns l..r of a screen, as a cell string.
std::string region(const Screen& s, int t, int l, int b, int r) {
    std::string out;
    for (int row = t; row <= b; ++row)
        for (int col = l; col <= r; ++col) {
            out += static_cast<char>(s.at(row, col).ch);
            out += static_cast<char>(s.at(row, col).attr);
        }
    return out;
}

struct FrameCase {
    const char* name;
    std::vector<int> keys;
    int T, L, B, R;
};

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::vector<FrameCase>& frame_cases() {
    using namespace key;
    static const std::vector<FrameCase> cases{
        {"border", {}, 0, 0, 24, 79},
        {"off every side", {'8', '4', '6', '2'}, -1, -1, 25, 80},
        {"no further off", {'8', '8', '4', '4', '6', '6', '2', '2'}, -1, -1, 25, 80},
        {"narrowed then widened past crossings", {kDown, kRight, '8', '4'}, 0, 0, 24, 79},
        {"each side in", {kDown, kRight, kUp, kLeft}, 1, 1, 23, 78},
        {"mixed",
         join({repeat(kDown, 5),
               repeat(kRight, 7),
               repeat(kUp, 3),
               repeat(kLeft, 2),
               {'8', '8', '4'}}),
         3, 6, 21, 77},
        {"columns next to each other", join({repeat(kRight, 100), {kLeft}}), 0, 78, 24, 79},
        {"rows next to each other", join({repeat(kDown, 30), {kUp}}), 23, 0, 24, 79},
        {"one column off screen", join({repeat(kRight, 100), {kLeft, '6'}}), 0, 78, 24, 80},
        {"last row only", join({repeat(kDown, 30), {'2'}}), 23, 0, 25, 79},
        {"other keys ignored", {'5', 'x', kPgDn, kHome}, 0, 0, 24, 79},
    };
    return cases;
}

struct GrabTest : ViewerTest {
    GrabTest() {
        fs::create_directory("tmp");
        setenv("TMPDIR", (fs::current_path() / "tmp").c_str(), 1);
        testing::paint_caller_screen(con);
        original = con.screen();
    }
    ~GrabTest() override { unsetenv("TMPDIR"); }

    // The captures stored, in record order.
    std::vector<Capture> stored() {
        std::vector<Capture> out;
        if (!fs::exists("CAPTURES.DBF")) return out;
        WorkAreas wa;
        wa.USE("CAPTURES.DBF");
        for (Table& t = wa.current(); !t.eof(); t.SKIP()) out.push_back(read_capture(t));
        return out;
    }

    Screen original;
};

TEST_F(GrabTest, FrameMovesKeepTheRealCellsUnderEveryEdge) {
    for (const FrameCase& c : frame_cases()) {
        SCOPED_TRACE(c.name);
        con.screen() = original;
        GrabFrame f(con);
        for (int k : c.keys) f.move(k);
        const GrabFrame::View v = f.view();
        EXPECT_EQ(std::vector<int>({v.T, v.L, v.B, v.R}), std::vector<int>({c.T, c.L, c.B, c.R}));
        // Every cell on an edge shows a frame character, every other cell
        // its own contents; the saved rows and columns hold the real cells.
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < kCols; ++col) {
                const bool horizontal = (r == v.T || r == v.B) && col >= v.L && col <= v.R;
                const bool vertical = (col == v.L || col == v.R) && r >= v.T && r <= v.B;
                const Cell got = con.screen().at(r, col);
                if (horizontal || vertical) {
                    EXPECT_TRUE(got.ch == '-' || got.ch == '|') << r << "," << col;
                    EXPECT_EQ(got.attr, con.standard_attr());
                    if (horizontal && !vertical) {
                        EXPECT_EQ(got.ch, '-') << r << "," << col;
                    }
                    if (vertical && !horizontal) {
                        EXPECT_EQ(got.ch, '|') << r << "," << col;
                    }
                } else {
                    ASSERT_EQ(got, original.at(r, col)) << r << "," << col;
                }
            }
        if (v.T >= 0) {
            EXPECT_EQ(v.T_S, region(original, v.T, 0, v.T, 79));
        }
        if (v.B <= 24) {
            EXPECT_EQ(v.B_S, region(original, v.B, 0, v.B, 79));
        }
        if (v.L >= 0) {
            EXPECT_EQ(v.L_S, region(original, 0, v.L, 24, v.L));
        }
        if (v.R <= 79) {
            EXPECT_EQ(v.R_S, region(original, 0, v.R, 24, v.R));
        }
    }
}

// From a frame with room on every side, a key moves an edge (and changes
// the screen) exactly when the frame's key table has a row for it.
TEST_F(GrabTest, TheFrameMovesForTheKeysOfItsTableOnly) {
    for (int k : testing::probe_keys()) {
        con.screen() = original;
        GrabFrame f(con);
        for (int in : {key::kDown, key::kRight, key::kUp, key::kLeft}) ASSERT_TRUE(f.move(in));
        const Screen before = con.screen();
        const bool has_row = f.keys().find(GrabFrame::Mode::kFrame, k) != nullptr;
        EXPECT_EQ(f.move(k), has_row) << "key " << k;
        EXPECT_EQ(con.screen().cells != before.cells, has_row) << "key " << k;
    }
}

TEST_F(GrabTest, EnterStoresTheCellsInsideTheFrameAsTheyWere) {
    int n = 1;  // record 1 is the dummy panel
    for (const FrameCase& c : frame_cases()) {
        SCOPED_TRACE(c.name);
        con.screen() = original;
        con.set_cursor_setting(true);
        // Define part, the moves, Enter (a low tone when the frame holds no
        // cell, then one column or row more), a description, Enter.
        backend.keys({key::kEnter});
        backend.keys(c.keys);
        const bool empty = c.B - c.T < 2 || c.R - c.L < 2;
        if (empty) backend.keys({key::kEnter, c.B - c.T < 2 ? '2' : '6'});
        backend.keys({key::kEnter});
        backend.text(c.name);
        backend.keys({key::kEnter});
        backend.tones.clear();
        GRABSCREEN(rt);
        EXPECT_EQ(backend.tones.size(), empty ? 1u : 0u);
        EXPECT_TRUE(con.screen().cells == original.cells);
        EXPECT_TRUE(con.cursor_setting());

        const int T = c.T + 1, L = c.L + 1;
        const int B = (empty && c.B - c.T < 2 ? c.B + 1 : c.B) - 1;
        const int R = (empty && c.R - c.L < 2 ? c.R + 1 : c.R) - 1;
        std::vector<Capture> caps = stored();
        ASSERT_EQ(caps.size(), static_cast<std::size_t>(++n));
        const Capture& got = caps.back();
        EXPECT_EQ(got.SUBJECT, c.name);
        EXPECT_EQ(got.DEPTH, B - T + 1);
        EXPECT_EQ(got.WIDTH, R - L + 1);
        EXPECT_EQ(got.IMAGE, region(original, T, L, B, R));
    }
}

// In the frame, the arrows and 6, 4, 2, 8 move an edge, Enter stores and
// Esc leaves; any other key leaves the screen as it was and sounds nothing.
TEST_F(GrabTest, InTheFrameOnlyItsOwnKeysAct) {
    const std::vector<int> acting = {key::kRight, key::kLeft, key::kDown, key::kUp,    '6',
                                     '4',         '2',        '8',        key::kEnter, key::kEsc};
    auto frames_with = [&](std::vector<int> middle) {
        con.screen() = original;
        backend.frames.clear();
        backend.tones.clear();
        backend.keys({key::kEnter});  // define part
        backend.keys(middle);
        backend.keys({key::kEsc});
        GRABSCREEN(rt);
        EXPECT_EQ(backend.pending(), 0u);
        return backend.frames;
    };
    const std::vector<Screen> without = frames_with({});
    for (int k : testing::probe_keys_except(acting)) {
        EXPECT_TRUE(testing::one_repeat_more(without, frames_with({k}))) << "key " << k;
        EXPECT_TRUE(backend.tones.empty()) << "key " << k;
    }
    EXPECT_FALSE(fs::exists("CAPTURES.DBF"));
}

// While the frame waits for a key, a line inside it names the keys, or says
// that a help line takes only 72 of its columns; the line is gone from the
// screen before each key acts, so the capture never holds it.
TEST_F(GrabTest, TheFrameShowsItsKeysOrItsWidthOnALineItPutsBack) {
    backend.keys({key::kEnter});
    backend.keys(repeat(key::kRight, 6));  // 78 columns inside, then 72
    backend.keys({key::kEnter});
    backend.text("Keys");
    backend.keys({key::kEnter});
    GRABSCREEN(rt);
    const std::string wide =
        " 78 columns: only 72 fit a help line.  Arrows narrow, <Enter> stores ";
    const std::string keys = " Arrows narrow, 8 4 6 2 widen, <Enter> stores, <Esc> cancels ";
    EXPECT_EQ(text_at(backend.frames.at(1), 12, 1, static_cast<int>(wide.size())), wide);
    EXPECT_EQ(backend.frames.at(1).at(12, 1).attr, 0x4F);
    EXPECT_EQ(text_at(backend.frames.at(7), 12, 7, static_cast<int>(keys.size())), keys);
    EXPECT_EQ(text_at(backend.frames.at(7), 12, 0, 6), text_at(original, 12, 0, 6));
    EXPECT_EQ(text_at(backend.frames.at(7), 12, 6, 1), "|");  // the left edge
    std::vector<Capture> caps = stored();
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_EQ(caps[1].WIDTH, 72);
    EXPECT_EQ(caps[1].IMAGE, region(original, 1, 7, 23, 78));
    EXPECT_TRUE(con.screen().cells == original.cells);
}

// The description is typed at the bottom; row 0, the host's, keeps every
// cell (the insert indicator does not show there).
TEST_F(GrabTest, TypingTheDescriptionLeavesTheTopRowAlone) {
    ASSERT_TRUE(con.status_display());
    backend.keys({key::kRight, key::kEnter});
    backend.text("Top");
    backend.keys({key::kEnter});
    GRABSCREEN(rt);
    for (const Screen& s : backend.frames)
        EXPECT_EQ(region(s, 0, 0, 0, 79), region(original, 0, 0, 0, 79));
    EXPECT_TRUE(con.status_display());
}

TEST_F(GrabTest, WholeDisplayAndTheWaysOutThatStoreNothing) {
    // Esc in the menu, Esc in the frame, Esc or an empty description.
    backend.keys({key::kEsc});
    GRABSCREEN(rt);
    backend.keys({key::kEnter, key::kDown, key::kEsc});
    GRABSCREEN(rt);
    backend.keys({key::kRight, key::kEnter, 'a', 'b', key::kEsc});
    GRABSCREEN(rt);
    backend.keys({' ', key::kEnter, ' ', ' ', key::kEnter});
    GRABSCREEN(rt);
    EXPECT_FALSE(fs::exists("CAPTURES.DBF"));
    EXPECT_TRUE(con.screen().cells == original.cells);

    // The second option stores the whole screen.
    backend.frames.clear();
    backend.keys({key::kRight, key::kEnter});
    backend.text("Whole");
    backend.keys({key::kEnter});
    GRABSCREEN(rt);
    const Screen& asked = backend.frames.front();
    EXPECT_EQ(text_at(asked, 11, 23, 35), "SAVE ENTIRE DISPLAY OR JUST A PART?");
    EXPECT_EQ(text_at(asked, 13, 18, 21), " Define part to Save ");
    EXPECT_EQ(text_at(asked, 13, 41, 21), " Save entire display ");
    const Screen& described = backend.frames.back();
    EXPECT_EQ(text_at(described, 23, 2, 35), "Enter description of captured area:");
    EXPECT_EQ(text_at(described, 23, 38, 5), "Whole");
    EXPECT_TRUE(described.cursor_visible);
    std::vector<Capture> caps = stored();
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_EQ(caps[0].SUBJECT, "<Dummy panel>");
    EXPECT_EQ(caps[1].DEPTH, 25);
    EXPECT_EQ(caps[1].WIDTH, 80);
    EXPECT_EQ(caps[1].IMAGE, region(original, 0, 0, 24, 79));
    EXPECT_TRUE(con.screen().cells == original.cells);
    EXPECT_TRUE(fs::is_empty("tmp"));
}

}  // namespace
}  // namespace tipsmith
