/*
 * Plays scripted keys into the help viewer on databases the fixture writes, and checks the screens
 * it presents: the window's frame, title, legend, colours and shadow; line-by-line scrolling with
 * its scroll bar; paging across topics with the start and end notices; mono display; and the Alt-0
 * grab hook. Each test loads topics, sets HLP_VAR to the context key of the page to open, then
 * calls press_f1. shot(0) is the page as opened and each later shot follows one of the keys, while
 * backend.tones and backend.clock_ms record beeps and waiting.
 */
#include "platform/console/keys.h"
#include "support/probe_keys.h"
#include "support/screen_strings.h"
#include "viewer/help_viewer.h"
#include "viewer/topic_index.h"
#include "viewer_fixture.h"

namespace tipsmith {
namespace {

using testing::numbered_topics;
using testing::rule;
using testing::text_at;
using testing::trimmed_row;
using testing::ViewerTest;

// Attributes expected from the default colours. kText is 0x7E, the same 126 the tests below pass
// as the cell attribute when they write text.
constexpr std::uint8_t kBorder = 0x71, kHelpTitle = 0x3F, kText = 0x7E;
const std::string kLegend =
    "<PgDn> next Topic, <PgUp> previous, <Alt-F1> Index, <Esc> to exit Help.";
const std::string kScrollLegend = "Use <↓> or <↑> to display the rest of the current Topic,";

// The first two characters of each text row, "." for a blank one.
std::string text_column(const Screen& s) {
    // Rows 6 to 17 are the twelve text rows. Two characters are enough to tell the lines apart, so
    // lettered's 'j10' reads as 'j1'.
    std::string out;
    for (int r = 6; r <= 17; ++r) {
        const std::string t = text_at(s, r, 4, 2);
        out += t == "  " ? "." : t;
        out += r < 17 ? " " : "";
    }
    return out;
}

// The text area's line at a row, trailing blanks dropped.
std::string line_at(const Screen& s, int row) {
    // On an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // text is erased and the result is empty.
    std::string t = text_at(s, row, 4, 72);
    return t.erase(t.find_last_not_of(' ') + 1);
}

// The scroll bar, rows 6 to 17 of column 77: '#' thumb, '.' track.
std::string bar(const Screen& s) {
    // Any character other than the two bar characters maps to '?', so a row without the bar shows
    // up in the expected string.
    std::string out;
    for (int r = 6; r <= 17; ++r)
        out += s.at(r, 77).ch == 178 ? '#' : s.at(r, 77).ch == 176 ? '.' : '?';
    return out;
}

// Lines run 'a1', 'b2' and so on, one letter per line. The topic with key 'long' sits second of
// three, so it has a topic before and after it.
std::vector<testing::TopicSpec> lettered(int lines) {
    testing::TopicSpec t{"Long topic", "long", {}};
    for (int i = 0; i < lines; ++i)
        t.lines.push_back(std::string(1, 'a' + i) + std::to_string(i + 1));
    return {numbered_topics(1)[0], t, numbered_topics(3)[2]};
}

struct PageDisplayTest : ViewerTest {};

TEST_F(PageDisplayTest, WindowLayoutAndColours) {
    load(numbered_topics(5));
    rt.HLP_VAR = "k2;";
    press_f1({key::kEsc});
    ASSERT_EQ(shot_count(), 1u);
    const Screen& s = shot(0);
    EXPECT_EQ(text_at(s, 3, 2, 76), rule("╔", "═", "╗", 74));
    EXPECT_EQ(text_at(s, 4, 2, 76), "║ Topic 2" + std::string(44, ' ') + "Help Topic   2 of   5 ║");
    EXPECT_EQ(text_at(s, 5, 2, 76), "║" + rule("─", "─", "─", 72) + "║");
    // The 56 blanks fill columns 21 to 76: the text area's 72 columns (4 to 75) less the line's
    // 17, plus the blank column 76 before the scroll bar's thumb at column 77.
    EXPECT_EQ(text_at(s, 6, 2, 76), "║ Line 1 of topic 2" + std::string(72 - 17 + 1, ' ') + "▓");
    EXPECT_EQ(text_at(s, 9, 3, 73), std::string(73, ' '));
    EXPECT_EQ(text_at(s, 18, 2, 76), "║" + rule("─", "─", "─", 72) + "║");
    EXPECT_EQ(text_at(s, 19, 3, 74), std::string(74, ' '));
    EXPECT_EQ(text_at(s, 20, 3, 74), "  " + kLegend + " ");
    EXPECT_EQ(text_at(s, 21, 2, 76), rule("╚", "═", "╝", 74));
    EXPECT_EQ(bar(s), "############");
    EXPECT_EQ(s.at(3, 2).attr, kBorder);
    EXPECT_EQ(s.at(4, 4).attr, kHelpTitle);
    EXPECT_EQ(s.at(4, 37).attr, kHelpTitle);
    EXPECT_EQ(s.at(4, 55).attr, kBorder);
    EXPECT_EQ(s.at(6, 4).attr, kText);
    EXPECT_EQ(s.at(6, 75).attr, kText);
    EXPECT_EQ(s.at(20, 5).attr, kBorder);
    EXPECT_EQ(s.at(6, 77).attr, kBorder);
    // Cells to the right of and below the box carry 8, while (3,78) and (22,3) keep 7, so the
    // shadow starts one row down and two columns in.
    for (auto [r, c] : {std::pair{4, 78}, {21, 79}, {22, 4}, {22, 79}})
        EXPECT_EQ(s.at(r, c).attr, 8) << r << "," << c;
    EXPECT_EQ(s.at(22, 3).attr, 7);
    EXPECT_EQ(s.at(3, 78).attr, 7);
}

// On a long topic, in the middle of its text and of the topics: Up, Down,
// PgUp, PgDn, Alt-0, Esc and Alt-F1 act; any other key leaves the page as it
// was and sounds nothing.
TEST_F(PageDisplayTest, OnlyThePageKeysAct) {
    // The long topic ends up third of five, so PgUp and PgDn have a topic on either side.
    std::vector<testing::TopicSpec> topics = numbered_topics(1, 2);
    for (const testing::TopicSpec& t : lettered(13)) topics.push_back(t);
    for (const testing::TopicSpec& t : numbered_topics(1, 2)) topics.push_back(t);
    load(topics);
    rt.HLP_VAR = "long";
    const std::vector<int> acting = {key::kUp,   key::kDown, key::kPgUp, key::kPgDn,
                                     key::kAlt0, key::kEsc,  key::kAltF1};
    press_f1({key::kDown, key::kEsc});
    const std::vector<Screen> without = backend.frames;
    const std::vector<ToneRecord> tones = backend.tones;
    // Each key outside the acting list is played between the same Down and Esc. Its frames must
    // match the baseline as one_repeat_more judges them, and the tones must be unchanged.
    for (int k : testing::probe_keys_except(acting)) {
        backend.tones.clear();
        press_f1({key::kDown, k, key::kEsc});
        EXPECT_TRUE(testing::one_repeat_more(without, backend.frames)) << "key " << k;
        EXPECT_EQ(backend.tones, tones) << "key " << k;
    }
    // Each of them but Alt-0 (the screen grab's own) acts there: the screen
    // changes, a tone sounds, or help ends.
    for (int k : {key::kUp, key::kDown, key::kPgUp, key::kPgDn, key::kEsc, key::kAltF1}) {
        backend.tones.clear();
        std::vector<int> keys = {key::kDown, k};
        if (k != key::kEsc) keys.push_back(key::kEsc);
        press_f1(keys);
        // Fewer than three shots means the key ended help before another screen was presented:
        // shot(0) is the opened page and shot(1) follows Down.
        const bool ended = shot_count() < 3;
        const bool changed = !ended && shot(2).cells != shot(1).cells;
        EXPECT_TRUE(ended || changed || !backend.tones.empty()) << "key " << k;
    }
}

TEST_F(PageDisplayTest, ScrollingALongTopicOneLineAtATime) {
    load(lettered(13));
    rt.HLP_VAR = "long";
    press_f1({key::kUp, key::kDown, key::kDown, key::kUp, key::kUp, key::kEsc});
    ASSERT_EQ(shot_count(), 6u);
    // Thirteen lines fit in twelve rows, so the top line can only be a1 or b2, and a single Down
    // reaches the end.
    const std::string top = "a1 b2 c3 d4 e5 f6 g7 h8 i9 j1 k1 l1";
    const std::string scrolled = "b2 c3 d4 e5 f6 g7 h8 i9 j1 k1 l1 m1";
    EXPECT_EQ(text_at(shot(0), 19, 12, 56), kScrollLegend);
    EXPECT_EQ(text_column(shot(0)), top);
    EXPECT_EQ(bar(shot(0)), "###########.");
    EXPECT_EQ(text_column(shot(1)), top);  // Up at the top beeps
    EXPECT_EQ(text_column(shot(2)), scrolled);
    EXPECT_EQ(bar(shot(2)), "..##########");
    EXPECT_EQ(text_column(shot(3)), scrolled);  // Down at the end beeps
    EXPECT_EQ(text_column(shot(4)), top);
    EXPECT_EQ(text_column(shot(5)), top);
    // The three beeps come from Up at the top, the second Down at the end, and the second Up back
    // at the top.
    EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{100, 1}, {100, 1}, {100, 1}}));
    // The line scrolled in keeps its own colours; the margin column is blank.
    EXPECT_EQ(shot(2).at(17, 4).attr, kText);
    EXPECT_EQ(shot(2).at(17, 3).ch, ' ');
}

TEST_F(PageDisplayTest, AScrollStepReadsOneRecord) {
    load(lettered(40));
    rt.HLP_VAR = "long";
    auto records_for = [&](std::vector<int> keys) {
        keys.push_back(key::kEsc);
        backend.keys({key::kF1});
        backend.keys(keys);
        con.INKEY(0);  // the help key that calls the viewer
        HelpViewer v(rt, {"B/W", "GR+/RB", "W+/W,W+/GR", "W+/BG", "GR+/W", 7}, 1, false);
        v.run();
        return v.records_read();
    };
    // A beep at the end reads one record too: the one that is not there.
    const long opened = records_for({});
    // opened counts the records read just for opening and leaving. Each difference is therefore
    // what the scroll keys read: one record per step on a 40-line topic.
    EXPECT_EQ(records_for({key::kDown}) - opened, 1);
    EXPECT_EQ(records_for(std::vector<int>(10, key::kDown)) - opened, 10);
    // Scrolling back reads the line again rather than keeping it, so four steps read four records.
    EXPECT_EQ(records_for({key::kDown, key::kDown, key::kUp, key::kUp}) - opened, 4);
}

TEST_F(PageDisplayTest, ShortTopicsShowWholeAndDownBeeps) {
    // Twelve lines exactly fill the text rows. Like the empty topic, this shows no scroll legend
    // on row 19, and Down only beeps.
    std::vector<testing::TopicSpec> topics = lettered(12);
    topics.push_back({"Empty", "empty", {}});
    load(topics);
    for (const char* key : {"long", "empty"}) {
        SCOPED_TRACE(key);
        rt.HLP_VAR = key;
        backend.tones.clear();
        press_f1({key::kDown, key::kEsc});
        EXPECT_EQ(text_at(shot(0), 19, 3, 74), std::string(74, ' '));
        EXPECT_EQ(text_column(shot(1)), text_column(shot(0)));
        EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{100, 1}}));
    }
    EXPECT_EQ(text_column(shot(0)), ". . . . . . . . . . . .");
}

TEST_F(PageDisplayTest, PagingBetweenTopicsAndTheNotices) {
    load(numbered_topics(3, 2));
    rt.HLP_VAR = "k1;";
    // kTimeout lets the start notice run out its second. The third PgDn, at the last topic, brings
    // the end notice; 'q' cuts it short and is used up, so the next PgUp goes to topic 2. A
    // clock_ms of 1000 counts only the notice that timed out.
    press_f1({key::kPgUp, ScriptedBackend::kTimeout, key::kPgDn, key::kPgDn, key::kPgDn, 'q',
              key::kPgUp, key::kEsc});
    ASSERT_EQ(shot_count(), 8u);
    EXPECT_EQ(text_at(shot(0), 4, 55, 21), "Help Topic   1 of   3");
    // Start notice, for one second; then the legend is back.
    EXPECT_EQ(line_at(shot(1), 19),
              " Start of help text - press <Alt-F1> to display the Help topic index");
    EXPECT_EQ(line_at(shot(1), 20), std::string(19, ' ') + "or press <Esc> to leave Help.");
    EXPECT_EQ(shot(1).at(19, 5).attr, kBorder);
    EXPECT_EQ(text_at(shot(2), 20, 5, 71), kLegend);
    EXPECT_EQ(text_at(shot(2), 4, 4, 7), "Topic 1");
    EXPECT_EQ(text_at(shot(3), 4, 55, 21), "Help Topic   2 of   3");
    EXPECT_EQ(text_column(shot(3)), "Li Li . . . . . . . . . .");
    EXPECT_EQ(line_at(shot(3), 6), "Line 1 of topic 2");
    EXPECT_EQ(text_at(shot(4), 4, 55, 21), "Help Topic   3 of   3");
    // End notice; a key ends it early and is used up.
    EXPECT_EQ(line_at(shot(5), 19),
              " End of help text - press <Alt-F1> to display the Help topic index");
    EXPECT_EQ(text_at(shot(6), 20, 5, 71), kLegend);
    EXPECT_EQ(text_at(shot(7), 4, 4, 7), "Topic 2");
    EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{200, 2}, {200, 2}}));
    EXPECT_EQ(backend.clock_ms, 1000);
}

TEST_F(PageDisplayTest, ABodyLineStartingWithHashEndsTheFirstDrawingOnly) {
    load({{"Hashes", "h", {"first", "#not a heading", "third"}}, numbered_topics(1)[0]});
    rt.HLP_VAR = "h";
    // The first drawing stops at the line beginning with '#', leaving the rows below 'first'
    // blank. Each Down then scrolls one line in at row 17.
    press_f1({key::kDown, key::kDown, key::kDown, key::kEsc});
    EXPECT_EQ(text_column(shot(0)), "fi . . . . . . . . . . .");
    // Down scrolls on past it, drawing at the bottom row.
    EXPECT_EQ(line_at(shot(1), 17), "#not a heading");
    EXPECT_EQ(line_at(shot(2), 17), "third");
    EXPECT_EQ(backend.tones.size(), 1u);  // the next topic's heading stops it
}

TEST_F(PageDisplayTest, MonoShowsCharactersInTheTextColour) {
    testing::write_help_dat("HELP.DAT", numbered_topics(2));
    // Topic 1's first line is written with 0x1F in every cell. Colour keeps that attribute, while
    // mono shows the line and the frame in 0x70.
    testing::set_text("HELP.DAT", 1 + 2 + 2, testing::cells("Painted line", 0x1F));
    rt.HLP_VAR = "k1;";
    for (bool mono : {false, true}) {
        SCOPED_TRACE(mono);
        rt.settings.MONO = mono;
        LDHELPMU(rt, false);
        press_f1({key::kEsc});
        EXPECT_EQ(line_at(shot(0), 6), "Painted line");
        EXPECT_EQ(shot(0).at(6, 4).attr, mono ? 0x70 : 0x1F);
        EXPECT_EQ(shot(0).at(7, 4).attr, mono ? 0x70 : kText);
        EXPECT_EQ(shot(0).at(3, 2).attr, mono ? 0x70 : kBorder);
    }
}

TEST_F(PageDisplayTest, AHeadingWithoutTheTagKeepsTheTitleBefore) {
    const std::vector<long> heading = testing::write_help_dat("HELP.DAT", numbered_topics(2));
    // Topic 2's heading loses its tag. Paging to it keeps Topic 1 as the title, while the count
    // reads 2 and the body is topic 2's.
    testing::set_text("HELP.DAT", heading[1], testing::cells(" $$Untagged", 126));
    LDHELPMU(rt, false);
    rt.HLP_VAR = "k1;";
    press_f1({key::kPgDn, key::kEsc});
    EXPECT_EQ(text_at(shot(1), 4, 4, 8), "Topic 1 ");
    EXPECT_EQ(text_at(shot(1), 4, 66, 3), "  2");
    EXPECT_EQ(line_at(shot(1), 6), "Line 1 of topic 2");
}

TEST_F(PageDisplayTest, AltZeroCapturesOtherKeysAreIgnored) {
    load(numbered_topics(2));
    rt.HLP_VAR = "k1;";
    int captures = 0;
    // Alt-0 runs GRABSCREEN once. The grab, 'z', Enter and F1 each present a screen identical to
    // the opened page.
    rt.GRABSCREEN = [&](Runtime&) { ++captures; };
    press_f1({key::kAlt0, 'z', key::kEnter, key::kF1, key::kEsc});
    EXPECT_EQ(captures, 1);
    ASSERT_EQ(shot_count(), 5u);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_TRUE(shot(i).cells == shot(0).cells) << i;
}

}  // namespace
}  // namespace tipsmith
