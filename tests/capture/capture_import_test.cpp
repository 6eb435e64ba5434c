#include "capture/capture_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture_fixtures.h"
#include "helpdb/compiler.h"
#include "platform/console/keys.h"
#include "platform/console/scripted_backend.h"
#include "platform/tables/work_areas.h"
#include "support/files.h"
#include "support/probe_keys.h"
#include "support/temp_dir.h"
#include "support/test_screen.h"
#include "viewer/capture_table.h"

namespace tipsmith {
namespace {

struct ImportRun : testing::TestScreen {
    ImportRun() {
        rt.settings.HPATH = dir.path() + "/";
        rt.display.DEF_ATTR = 126;
        areas.set_deleted_hidden(true);
        std::string text;
        for (const std::string& l : testing::kThreeTopics) text += l + "\r\n";
        testing::write_file(dir / "HELP.TXT", text);
        EXPECT_EQ(MAKEHELP(rt), "");
        areas.close_all();
        areas.USE(dir / "HELP.DAT", "HELP");
        areas.current().GOTO(7);
    }

    void run(const std::vector<int>& keys) {
        backend.keys(keys);
        ImportWindow w;
        BRINGINCAP(rt, w, "");
        EXPECT_EQ(backend.pending(), 0u);
        EXPECT_TRUE(w.AT_TOP);
        // Back on the working line with HELP selected and the capture table closed.
        ASSERT_TRUE(areas.in_use());
        EXPECT_EQ(areas.current().alias(), "HELP");
        EXPECT_EQ(areas.current().RECNO(), 7);
        EXPECT_EQ(areas.SELECT("CAPTURES"), 0);
    }
    // Whether a presented screen showed `text`.
    bool shown(const std::string& text) const {
        for (const Screen& s : backend.frames)
            for (int r = 0; r < kRows; ++r)
                if (s.text(r, 0, kCols).find(text) != std::string::npos) return true;
        return false;
    }

    testing::TempDir dir{"ts_import"};
};

TEST(Bringincap, WithoutCapturesOrWithADamagedTableSaysSoAndChangesNothing) {
    ImportRun none;
    none.run({ScriptedBackend::kTimeout});
    EXPECT_TRUE(none.shown("No captured screens found"));

    ImportRun damaged;
    testing::write_file(damaged.dir / "CAPTURES.DBF", "not a table, whatever it once was");
    damaged.run({ScriptedBackend::kTimeout});
    EXPECT_TRUE(damaged.shown("CAPTURES.DBF is damaged"));

    ImportRun empty;
    testing::CaptureBytes gone = testing::dummy_panel_bytes();
    gone.deleted = true;
    testing::write_file(empty.dir / "CAPTURES.DBF", testing::captures_dbf({gone}));
    empty.run({ScriptedBackend::kTimeout});
    EXPECT_TRUE(empty.shown("No screen capture files found"));
}

// Fifteen captures fill the list box to row 22 with fourteen entries shown;
// one that framed no cell is refused and the list comes back.
TEST(Bringincap, ListOfFifteenAndACaptureWithoutCells) {
    ImportRun r;
    std::vector<testing::CaptureBytes> caps{{"Nothing framed", 3, 0, ""}};
    for (int i = 2; i <= 15; ++i)
        caps.push_back({"Capture " + std::to_string(i), 1, 1, std::string("x\x07")});
    testing::write_file(r.dir / "CAPTURES.DBF", testing::captures_dbf(caps));
    r.run({key::kEnter, ScriptedBackend::kTimeout, key::kEsc});
    EXPECT_TRUE(r.shown("This capture holds no cells"));

    const Screen& list = r.backend.frames.back();
    EXPECT_EQ(list.text(2, 18, 1), "╔");
    EXPECT_EQ(
        list.text(22, 18, 43), "╚" + [] {
            std::string s;
            for (int i = 0; i < 41; ++i) s += "═";
            return s;
        }() + "╝");
    EXPECT_EQ(list.text(3, 30, 17), " CAPTURED PANELS ");
    EXPECT_EQ(list.text(4, 18, 1), "╟");
    EXPECT_EQ(list.text(19, 60, 1), "╢");
    EXPECT_EQ(list.text(5, 19, 14), "Nothing framed");
    EXPECT_EQ(list.text(18, 19, 10), "Capture 14");
    EXPECT_EQ(list.text(20, 20, 39), "Highlight your selection then press ◄─┘");
    EXPECT_EQ(list.text(21, 20, 39), "else <Del> to delete or <Esc> to abort.");
}

// Del on the second of two captures with one description deletes that one.
TEST(Bringincap, DeletionRemovesTheChosenOfTwoEqualDescriptions) {
    ImportRun r;
    testing::write_file(r.dir / "CAPTURES.DBF",
                        testing::captures_dbf({{"Same", 1, 1, "a\x07"}, {"Same", 1, 2, "bbcc"}}));
    r.run({key::kDown, key::kDel, 'y'});
    WorkAreas wa;
    wa.USE(r.dir / "CAPTURES.DBF", "CAPTURES");
    Table& t = wa.current();
    ASSERT_EQ(t.LASTREC(), 1);
    t.GOTO(1);
    EXPECT_EQ(read_capture(t).WIDTH, 1);
}

// A panel on column 0 starts left of the help line: Enter says so and offers
// to insert it from column 1 (an 80-column capture with its middle 72
// columns); declined, it says what to do and the placement goes on.
TEST(Bringincap, APanelOnColumnZeroIsOfferedColumnOne) {
    std::string wide;  // 80 cells, characters cycling through 40 digits and letters
    for (int c = 0; c < 80; ++c) wide += std::string{static_cast<char>('0' + c % 40), '\x1E'};
    const struct {
        const char* name;
        int width;
        std::string cells;
        std::vector<int> keys;  // after the capture is chosen
        const char* question;
        std::string inserted;  // the cells of the panel's line, "" for none
    } cases[] = {
        {"80 columns, middle 72 taken",
         80,
         wide,
         {key::kEnter, 'y', key::kPgDn},
         "A help line holds 72 columns: insert the panel's middle 72 (Y/-)?",
         wide.substr(8, 144)},
        {"3 columns moved to column 0",
         3,
         "a\x1E"
         "b\x1E"
         "c\x1E",
         {key::kLeft, key::kEnter, 'Y', key::kPgDn},
         "Column 0 lies left of the help line: insert from column 1 (Y/-)?",
         "a\x1E"
         "b\x1E"
         "c\x1E"},
        {"80 columns, declined",
         80,
         wide,
         {key::kEnter, 'n', ScriptedBackend::kTimeout, key::kEsc, key::kEsc},
         "A help line holds 72 columns: insert the panel's middle 72 (Y/-)?",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportRun r;
        testing::write_file(r.dir / "CAPTURES.DBF",
                            testing::captures_dbf({{"Whole screen", 1, c.width, c.cells}}));
        const long before = r.areas.current().LASTREC();
        std::vector<int> keys = {key::kEnter};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        r.backend.keys(keys);
        ImportWindow w;
        BRINGINCAP(r.rt, w, "");
        EXPECT_EQ(r.backend.pending(), 0u);
        EXPECT_TRUE(r.shown(c.question));
        Table& help = *r.areas.table("HELP");
        if (c.inserted.empty()) {
            EXPECT_TRUE(r.shown("Take out columns with Alt-V and Del, then move the panel right"));
            EXPECT_EQ(help.LASTREC(), before);
            continue;
        }
        ASSERT_EQ(help.LASTREC(), before + 2);  // a blank line above, then the panel's row
        help.GOTO(9);
        EXPECT_EQ(
            std::string(help.field_view(help.field_index("TEXT"))).substr(0, c.inserted.size()),
            c.inserted);
    }
}

// The placement of the dummy panel, with no line shown, the row line or the
// column line: the keys of each act, any other leaves the screen as it was
// and sounds nothing.
TEST(Bringincap, InEachPlacementModeOnlyItsOwnKeysAct) {
    using key::kEsc;
    const struct {
        const char* mode;
        std::vector<int> to;    // after the capture is chosen
        std::vector<int> done;  // back out of the placement and the list
        std::vector<int> acting;
    } modes[] = {
        {"no line",
         {},
         {kEsc, kEsc},
         {key::kLeft, key::kRight, key::kUp, key::kDown, key::kAltH, key::kAltV, key::kAltE,
          key::kEnter, kEsc}},
        {"row line",
         {key::kAltH},
         {kEsc, kEsc, kEsc},
         {key::kUp, key::kDown, key::kAltV, key::kIns, key::kDel, key::kEnter, kEsc}},
        {"column line",
         {key::kAltV},
         {kEsc, kEsc, kEsc},
         {key::kLeft, key::kRight, key::kAltH, key::kIns, key::kDel, key::kEnter, kEsc}},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        auto keys = [&](std::vector<int> middle) {
            std::vector<int> all = {key::kEnter};
            all.insert(all.end(), m.to.begin(), m.to.end());
            all.insert(all.end(), middle.begin(), middle.end());
            all.insert(all.end(), m.done.begin(), m.done.end());
            return all;
        };
        ImportRun plain;
        testing::write_file(plain.dir / "CAPTURES.DBF",
                            testing::captures_dbf({testing::dummy_panel_bytes()}));
        plain.run(keys({}));
        for (int k : testing::probe_keys_except(m.acting)) {
            ImportRun r;
            testing::write_file(r.dir / "CAPTURES.DBF",
                                testing::captures_dbf({testing::dummy_panel_bytes()}));
            r.run(keys({k}));
            EXPECT_TRUE(testing::one_repeat_more(plain.backend.frames, r.backend.frames))
                << "key " << k;
            EXPECT_EQ(r.backend.tones, plain.backend.tones) << "key " << k;
        }
    }
}

}  // namespace
}  // namespace tipsmith
