// Damaged help databases: the viewer shows what it can, stays within the
// table, always ends on Esc and gives the host its screen back.
#include "platform/console/keys.h"
#include "platform/tables/number_text.h"
#include "platform/tables/work_areas.h"
#include "viewer/help_entry.h"
#include "viewer/topic_index.h"
#include "viewer_fixture.h"

namespace tipsmith {
namespace {

using testing::numbered_topics;
using testing::set_text;
using testing::text_at;
using testing::ViewerTest;

std::string entry(const std::string& name, long heading, int number, int length,
                  const std::string& keys) {
    std::string s = name;
    s.resize(35, ' ');
    return s + STR(heading, 4) + STR(number, 3) + STR(length, 4) + keys;
}

struct BadInputTest : ViewerTest {
    // Five topics of three lines: entries are records 2 to 6, headings 7, 11, 15, 19, 23.
    BadInputTest() { testing::write_help_dat("HELP.DAT", numbered_topics(5)); }
    void reload() { LDHELPMU(rt, false); }
    // Help on F1 with `keys` then Esc: it ends (keys it left go to the host,
    // up to its "x") and the host's screen is back.
    void expect_survives(const std::vector<int>& keys) {
        testing::paint_caller_screen(con);
        caller = con.screen();
        bind_help_key(rt);
        backend.keys({key::kF1});
        backend.keys(keys);
        // A notice at an end uses up the key after it: Esc more than once.
        backend.keys({key::kEsc, key::kEsc, key::kEsc, 'x'});
        backend.frames.clear();
        while (con.wait_key() != 'x') {
        }
        EXPECT_TRUE(con.screen().cells == caller.cells);
    }
};

TEST_F(BadInputTest, EntriesPointingOutsideTheFile) {
    set_text("HELP.DAT", 3, entry("Far away", 9999, 2, 50, "far"));
    set_text("HELP.DAT", 4, entry("Before the start", -12, 3, 3, "neg"));
    set_text("HELP.DAT", 5, entry("Into the index", 1, 4, 3, "idx"));
    reload();
    rt.HLP_VAR = "far";
    expect_survives({key::kDown, key::kUp, key::kPgDn, key::kDown, key::kPgDn, key::kPgDn,
                     key::kPgDn, key::kPgDn, key::kPgUp});
    EXPECT_EQ(text_at(shot(0), 4, 55, 21), "Help Topic   2 of   5");
    EXPECT_EQ(text_at(shot(0), 6, 4, 10), std::string(10, ' '));  // nothing to show
    EXPECT_EQ(text_at(shot(0), 19, 12, 4), "Use ");               // 50 lines were promised
    EXPECT_EQ(text_at(shot(3), 4, 66, 3), "  3");
    EXPECT_EQ(text_at(shot(5), 4, 66, 3), "  4");
}

TEST_F(BadInputTest, BlankTopicEntries) {
    set_text("HELP.DAT", 2, "");
    set_text("HELP.DAT", 4, "");
    reload();
    EXPECT_EQ(rt.index.TOPIC[0], "");
    // The menu has nothing before the blank first name: help ends at once.
    rt.HLP_VAR = "";
    expect_survives({});
    // Paging runs across the blank entries without leaving the index.
    rt.HLP_VAR = "k2;";
    expect_survives({key::kPgUp, key::kPgUp, key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn,
                     key::kPgDn, key::kPgDn});
    EXPECT_EQ(text_at(shot(1), 4, 66, 3), "  0");
}

TEST_F(BadInputTest, GarbageInTheFirstRecord) {
    struct Case {
        const char* first;
        int pages, topics;
    };
    for (const Case c : {Case{"garbage here", 0, 0}, Case{"  -5  -7", -5, -7},
                         Case{" 999 999", 999, 999}, Case{"   39999", 3, 9999}}) {
        SCOPED_TRACE(c.first);
        set_text("HELP.DAT", 1, c.first);
        reload();
        EXPECT_EQ(rt.index.NO_PAGES, c.pages);
        EXPECT_EQ(rt.index.NO_TOPICS, c.topics);
        EXPECT_EQ(rt.index.TOPIC.size(), static_cast<std::size_t>(std::max(c.topics, 0)));
        rt.HLP_VAR = "k2;";
        // Paging through whatever the entries turn out to be reaches an end.
        expect_survives(std::vector<int>(30, key::kPgDn));
        rt.HLP_VAR = "";
        expect_survives({key::kCtrlPgDn, key::kEnter, key::kPgDn, key::kPgUp, key::kDown});
    }
}

TEST_F(BadInputTest, ATableThatIsNoHelpDatabase) {
    {
        WorkAreas wa;
        wa.create("HELP.DAT", {{"NAME", 'C', 20, 0}});
        wa.current().APPEND_BLANK();
        wa.current().REPLACE("NAME", "not help");
    }
    reload();
    EXPECT_EQ(rt.index.NO_TOPICS, 0);
    rt.HLP_VAR = "k1;";
    expect_survives({});
}

}  // namespace
}  // namespace tipsmith
