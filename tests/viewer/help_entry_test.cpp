/*
 * Checks how help opens and closes from the host's side: a context key in HLP_VAR opens its topic,
 * no match opens the topic menu, and no database shows nothing. Each test loads a help table, sets
 * up the host's state, drives keys through press_f1 or the backend's key queue, then reads the
 * frames presented while help was up through shot(i). Afterwards it compares the console with the
 * caller's screen and checks that cursor, colours, work area and the F1 binding are as before.
 * Other cases cover UTF-8 output, background toning, the colour editor's record, the program's own
 * help and a damaged table.
 */
#include "viewer/help_entry.h"

#include "platform/console/keys.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "viewer/topic_index.h"
#include "viewer_fixture.h"

namespace tipsmith {
namespace {

using testing::numbered_topics;
using testing::text_at;
using testing::trimmed_row;
using testing::ViewerTest;

// The title of the page on screen, and its topic counter.
std::string page_title(const Screen& s) {
    // Reads the title field on row 4, trailing blanks dropped; an all-blank field gives npos, and
    // npos + 1 wraps to 0, so the whole string is erased.
    std::string t = text_at(s, 4, 4, 34);
    return t.erase(t.find_last_not_of(' ') + 1);
}
std::string counter(const Screen& s) {
    return text_at(s, 4, 55, 21);
}
// The menu is recognised by its heading on row 3, not by anything in the page area.
bool menu_shown(const Screen& s) {
    return text_at(s, 3, 34, 13) == " HELP TOPICS ";
}

struct HelpEntryTest : ViewerTest {};

TEST_F(HelpEntryTest, WithoutADatabaseHelpReturnsAtOnce) {
    // No help table was written, so loading finds no database and F1 presents no frame at all.
    LDHELPMU(rt, false);
    press_f1({});
    EXPECT_EQ(shot_count(), 0u);
    EXPECT_TRUE(con.screen().cells == caller.cells);
}

TEST_F(HelpEntryTest, ContextKeyOpensItsTopicAndEscGivesEverythingBack) {
    load(numbered_topics(5));
    // Colours, cursor, work area 9 and the context are all set before F1 so that each can be
    // checked for restoration once Esc closes help.
    rt.HLP_VAR = "k2;";
    con.SETCOLOR("GR+/B,W/R");
    con.set_cursor_setting(true);
    areas.select(9);
    con.set_context("ORDERS", 120, "CUSTNO");
    const std::string colours = con.SETCOLOR();
    press_f1({key::kEsc});

    ASSERT_EQ(shot_count(), 1u);
    const Screen& page = shot(0);
    EXPECT_EQ(page_title(page), "Topic 2");
    EXPECT_EQ(counter(page), "Help Topic   2 of   5");
    EXPECT_FALSE(page.cursor_visible);
    // The caller's screen behind the window: characters kept, attributes
    // toned down to palette slot 7, zero bytes included.
    for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {24, 79}, {12, 0}, {2, 79}, {23, 40}}) {
        SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
        EXPECT_EQ(page.at(r, c).ch, caller.at(r, c).ch);
        EXPECT_EQ(page.at(r, c).attr, 7);
    }
    // Cell 0,0 is a zero character with a zero attribute, so the loop above also proves that zero
    // bytes survive toning.
    EXPECT_EQ(caller.at(0, 0), (Cell{0, 0}));

    EXPECT_TRUE(con.screen().cells == caller.cells);
    EXPECT_EQ(con.ROW(), 12);
    EXPECT_EQ(con.COL(), 34);
    EXPECT_TRUE(con.cursor_setting());
    EXPECT_TRUE(con.screen().cursor_visible);
    EXPECT_EQ(con.SETCOLOR(), colours);
    EXPECT_EQ(areas.SELECT(), 9);
    EXPECT_EQ(areas.SELECT("HELP"), 0);
    // F1 is bound again: a second press opens help once more.
    backend.keys({key::kF1, key::kEsc, 'y'});
    EXPECT_EQ(con.wait_key(), 'y');
    EXPECT_EQ(backend.pending(), 0u);
}

// Help draws its own code page 437 strings: a host that writes UTF-8 sees
// the same help, on its topic and on the menu, and keeps its setting.
TEST_F(HelpEntryTest, AHostWritingUtf8SeesTheSameHelp) {
    load(numbered_topics(3));
    for (const char* context : {"k2;", "none"}) {
        SCOPED_TRACE(context);
        rt.HLP_VAR = context;
        // The same keys run with the UTF-8 setting off, then on; every frame must match cell for
        // cell, and the host's setting stays on.
        con.set_text_utf8(false);
        press_f1({key::kPgDn, key::kEsc});
        std::vector<Screen> plain;
        for (std::size_t i = 0; i < shot_count(); ++i) plain.push_back(shot(i));
        con.set_text_utf8(true);
        press_f1({key::kPgDn, key::kEsc});
        ASSERT_EQ(shot_count(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_TRUE(shot(i).cells == plain[i].cells);
        EXPECT_TRUE(con.text_utf8());
    }
}

TEST_F(HelpEntryTest, BackgroundAttributeZeroTonesDownTheWholeScreen) {
    load(numbered_topics(2));
    // With attribute 0, every background cell turns black on black while its character is kept.
    rt.display.HELP_ATTR[6] = 0;  // palette slot 7: black on black
    rt.HLP_VAR = "k1;";
    press_f1({key::kEsc});
    ASSERT_EQ(shot_count(), 1u);
    for (auto [r, c] : {std::pair{0, 0}, {0, 79}, {24, 0}, {24, 79}, {1, 40}}) {
        EXPECT_EQ(shot(0).at(r, c).attr, 0) << r << "," << c;
        EXPECT_EQ(shot(0).at(r, c).ch, caller.at(r, c).ch);
    }
    EXPECT_TRUE(con.screen().cells == caller.cells);
}

TEST_F(HelpEntryTest, ContextSearchThroughWholeEntries) {
    std::vector<testing::TopicSpec> topics = numbered_topics(5);
    // Topic 4 also holds "k2;", yet the search stops at topic 2, the first match; "charges" is
    // found in a name and "k5" in topic 5's keys.
    topics[3].keys = "zz k2; other";  // k2; also in topic 4: topic 2 comes first
    topics[4].name = "Shipping charges";
    load(topics);
    struct Case {
        const char* key;
        const char* title;
    };
    for (const Case c : {Case{"k2;", "Topic 2"}, Case{"other", "Topic 4"},
                         Case{"charges", "Shipping charges"}, Case{"k5", "Shipping charges"}}) {
        SCOPED_TRACE(c.key);
        rt.HLP_VAR = c.key;
        press_f1({key::kEsc});
        ASSERT_EQ(shot_count(), 1u);
        EXPECT_FALSE(menu_shown(shot(0)));
        EXPECT_EQ(page_title(shot(0)), c.title);
    }
}

TEST_F(HelpEntryTest, NoContextOpensTheMenuOnTheFirstTopic) {
    load(numbered_topics(5));
    for (const char* key : {"", "nowhere"}) {
        SCOPED_TRACE(key);
        rt.HLP_VAR = key;
        press_f1({key::kEnter, key::kEsc});
        ASSERT_EQ(shot_count(), 2u);
        EXPECT_TRUE(menu_shown(shot(0)));
        // Attribute 0x6F at row 5, column 22 marks the highlighted entry, here the first topic.
        EXPECT_EQ(shot(0).at(5, 22).attr, 0x6F);  // the first topic highlighted
        EXPECT_EQ(page_title(shot(1)), "Topic 1");
        EXPECT_TRUE(con.screen().cells == caller.cells);
    }
}

TEST_F(HelpEntryTest, TheKeyReadBeforeTheCallDecides) {
    load(numbered_topics(5));
    rt.HLP_VAR = "k3;";
    testing::paint_caller_screen(con);
    caller = con.screen();
    // Esc: help closes at once.
    backend.keys({key::kEsc});
    // HELP acts on the key read just before the call: after Esc it presents nothing, so the
    // present count stays the same.
    con.INKEY(0);
    const int presents = backend.presents;
    HELP(rt, "ORDERS");
    EXPECT_EQ(backend.presents, presents);
    EXPECT_TRUE(con.screen().cells == caller.cells);
    // Alt-F1: the menu first, although the context key has a topic.
    backend.keys({key::kAltF1, key::kEsc});
    con.INKEY(0);
    HELP(rt, "ORDERS");
    EXPECT_TRUE(menu_shown(backend.last_presented));
    EXPECT_TRUE(con.screen().cells == caller.cells);
}

TEST_F(HelpEntryTest, DemoNamesShowTheOwnHelp) {
    load(numbered_topics(2));
    // Without TIPSMITH.DAT a DEMO call returns at once, HELP.DAT or not.
    con.set_context("DEMOCALL", 1, "");
    press_f1({});
    EXPECT_EQ(shot_count(), 0u);

    std::vector<testing::TopicSpec> own = numbered_topics(3);
    own[2].name = "About the program";
    own[2].keys = "h1v";
    testing::write_help_dat("TIPSMITH.DAT", own);
    // Loading with true reads TIPSMITH.DAT, so both DEMO and DEMOCALL open topic 3 of 3 from that
    // table rather than from HELP.DAT's two topics.
    LDHELPMU(rt, true);
    rt.HLP_VAR = "h1v";
    for (const char* proc : {"DEMO", "DEMOCALL"}) {
        con.set_context(proc, 1, "");
        press_f1({key::kEsc});
        ASSERT_EQ(shot_count(), 1u) << proc;
        EXPECT_EQ(page_title(shot(0)), "About the program");
        EXPECT_EQ(counter(shot(0)), "Help Topic   3 of   3");
    }
}

TEST_F(HelpEntryTest, FromTheColourEditorTheTopicHoldingTheEditedLine) {
    std::vector<testing::TopicSpec> topics = numbered_topics(4, 5);
    // write_help_dat returns each topic's heading record; heading[0] + 110 lies inside the padded
    // first topic, and heading[3] + 5 is the last of topic 4's lines.
    topics[0].lines.resize(120, "long first topic");
    const std::vector<long> heading = testing::write_help_dat("HELP.DAT", topics);
    LDHELPMU(rt, false);
    struct Case {
        long rec;
        const char* title;
    };
    for (const Case c : {Case{heading[0] + 110, "Topic 1"}, Case{heading[1], "Topic 2"},
                         Case{heading[2] + 3, "Topic 3"}, Case{heading[3] + 5, "Topic 4"}}) {
        SCOPED_TRACE(c.rec);
        areas.select(4);
        // The editor's area 4 must still hold the table and stay selected after help; closing it
        // each pass lets the next USE start fresh.
        areas.USE("HELP.DAT");
        areas.current().GOTO(c.rec);
        con.set_context("EDITHELP", 1, "");
        press_f1({key::kEsc});
        ASSERT_EQ(shot_count(), 1u);
        EXPECT_EQ(page_title(shot(0)), c.title);
        // The database stays open in the editor's work area.
        EXPECT_EQ(areas.SELECT("HELP"), 4);
        EXPECT_EQ(areas.SELECT(), 4);
        areas.close();
    }
}

TEST_F(HelpEntryTest, TopicListOnAKeyOfTheHost) {
    load(numbered_topics(5));
    rt.HLP_VAR = "k3;";
    testing::paint_caller_screen(con);
    caller = con.screen();
    // F2 calls the topic list directly: Down picks topic 2, Enter opens it, Esc leaves and 'x'
    // reaches the host, with HLP_VAR left untouched.
    con.SET_KEY(key::F(2),
                [&](const std::string&, int, const std::string&) { show_help_topics(rt); });
    backend.keys({key::F(2), key::kDown, key::kEnter, key::kEsc, 'x'});
    EXPECT_EQ(con.wait_key(), 'x');
    EXPECT_EQ(rt.HLP_VAR, "k3;");
    bool menu = false, page2 = false;
    for (const Screen& s : backend.frames) {
        menu = menu || menu_shown(s);
        page2 = page2 || counter(s) == "Help Topic   2 of   5";
    }
    EXPECT_TRUE(menu);
    EXPECT_TRUE(page2);
    EXPECT_TRUE(con.screen().cells == caller.cells);
}

struct RecordingRouter : ErrorRouter {
    // Records each error's text and returns false; with it installed the test expects no message
    // box, only one recorded error.
    bool handle(const SystemError& e) override {
        seen.push_back(e.info);
        return false;
    }
    std::vector<std::string> seen;
};

TEST_F(HelpEntryTest, ADamagedDatabaseLeavesTheHostRunning) {
    load(numbered_topics(3));
    // A record count larger than the file holds.
    std::string bytes = MEMOREAD("HELP.DAT");
    // Offset 4 holds the low byte of the table's record count; 0x7F claims at least 127 records,
    // far more than the three topics wrote.
    bytes[4] = '\x7F';
    ASSERT_TRUE(MEMOWRIT("HELP.DAT", bytes));
    rt.HLP_VAR = "k1;";
    // The timeout stands in for the message box's one-second wait, so exactly one frame, naming
    // HELP.DAT, is presented.
    press_f1({ScriptedBackend::kTimeout});
    ASSERT_EQ(shot_count(), 1u);  // the message box's one-second wait
    EXPECT_NE(trimmed_row(shot(0), 12).find("HELP.DAT"), std::string::npos);
    EXPECT_TRUE(con.screen().cells == caller.cells);

    RecordingRouter router;
    rt.errors = &router;
    press_f1({});
    EXPECT_EQ(shot_count(), 0u);
    ASSERT_EQ(router.seen.size(), 1u);
    EXPECT_NE(router.seen[0].find("record count"), std::string::npos);
    EXPECT_TRUE(con.screen().cells == caller.cells);
}

}  // namespace
}  // namespace tipsmith
