#include "capture/capture_list.h"

#include <gtest/gtest.h>

#include "capture/panel.h"
#include "platform/tables/work_areas.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

// A capture table with other fields than it should have: a short SUBJECT,
// no WIDTH, a DEPTH out of range and an IMAGE too short for its cells, and
// a deleted record. What it holds is read, and nothing past a field.
TEST(ReadCaptures, ADamagedTableGivesWhatItHolds) {
    testing::ScratchDir dir;
    WorkAreas wa;
    wa.create("CAPTURES.DBF", {{"SUBJECT", 'C', 6, 0}, {"DEPTH", 'N', 3, 0}, {"IMAGE", 'C', 6, 0}});
    Table& t = wa.current();
    t.APPEND_BLANK();
    t.REPLACE("SUBJECT", "first\x01");
    t.REPLACE("DEPTH", 999.0);
    t.REPLACE("IMAGE", "AaBbCc");
    t.APPEND_BLANK();
    t.REPLACE("SUBJECT", "gone");
    t.DELETE();
    t.APPEND_BLANK();
    t.REPLACE("DEPTH", -3.0);

    std::vector<CaptureRecord> got = read_captures(t);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].recno, 1);
    EXPECT_EQ(got[0].SUBJECT, "first" + std::string(35, ' '));  // a control character blank
    EXPECT_EQ(got[0].DEPTH, 25);
    EXPECT_EQ(got[0].WIDTH, 0);
    EXPECT_EQ(got[0].IMAGE, "");  // no cells in a capture 0 wide
    EXPECT_EQ(got[1].recno, 3);
    EXPECT_EQ(got[1].DEPTH, 0);
    EXPECT_TRUE(Panel::place(got[0].DEPTH, got[0].WIDTH, got[0].IMAGE).empty());

    // With WIDTH present but IMAGE short: the panel gets blank cells for the rest.
    wa.create("MORE.DBF", {{"DEPTH", 'N', 2, 0}, {"WIDTH", 'N', 2, 0}, {"IMAGE", 'C', 6, 0}});
    Table& m = wa.current();
    m.APPEND_BLANK();
    m.REPLACE("DEPTH", 2.0);
    m.REPLACE("WIDTH", 4.0);
    m.REPLACE("IMAGE", "AaBbCc");
    std::vector<CaptureRecord> more = read_captures(m);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].SUBJECT, std::string(40, ' '));
    EXPECT_EQ(more[0].IMAGE, std::string("AaBbCc \x07 \x07 \x07 \x07 \x07", 16));
    Panel p = Panel::place(more[0].DEPTH, more[0].WIDTH, more[0].IMAGE);
    EXPECT_EQ(p.BINFILE(), std::string("AaBbCc \x07 \x07 \x07 \x07 \x07", 16));
}

}  // namespace
}  // namespace tipsmith
