#include "capture/capture_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture_fixtures.h"
#include "helpdb/compiler.h"
#include "platform/console/keys.h"
#include "platform/console/scripted_backend.h"
#include "support/files.h"
#include "support/probe_keys.h"
#include "support/temp_dir.h"
#include "support/test_screen.h"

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
