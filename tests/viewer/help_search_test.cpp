#include "viewer/help_search.h"

#include "platform/console/keys.h"
#include "platform/tables/work_areas.h"
#include "viewer/topic_index.h"
#include "viewer_fixture.h"

namespace tipsmith {
namespace {

using testing::cells;
using testing::set_text;
using testing::text_at;
using testing::TopicSpec;
using testing::trimmed_row;
using testing::ViewerTest;

constexpr std::uint8_t kText = 0x7E;

std::vector<int> typed(std::string_view text) {
    std::vector<int> keys;
    for (unsigned char c : text) keys.push_back(c);
    return keys;
}

struct HelpSearchTest : ViewerTest {
    std::vector<long> headings;

    // The hits of `text` in HELP.DAT as it stands.
    std::vector<SearchHit> hits(std::string text) {
        WorkAreas wa;
        wa.USE("HELP.DAT");
        return find_hits(wa.current(), rt.index, rt.display.HEAD_TAG, {std::move(text)});
    }

    // Orders holds "order" in its name, on line 2 and on line 30; Stock on
    // line 2; Returns on line 1; nothing else does.
    void load_shop() {
        TopicSpec orders{"Orders", "orders;", {}};
        for (int i = 1; i <= 30; ++i) orders.lines.push_back("Line " + std::to_string(i));
        orders.lines[1] = "Place an ORDER now";
        orders.lines[29] = "The last order";
        const std::vector<TopicSpec> topics = {
            {"Intro", "intro;", {"Nothing here.", "  Keys: ordinary ones."}},
            orders,
            {"Stock", "stock;", {"Stock.", "See also: Orders"}},
            {"Returns",
             "returns;",
             {"Return an order.",
              "Die Gr\x94\xE1"
              "e"}},
        };
        headings = testing::write_help_dat("HELP.DAT", topics);
        LDHELPMU(rt, false);
    }

    // Cells of a row, trailing blanks dropped: the legend rows (columns 5
    // to 76) and the menu's prompt rows (columns 23 to 56).
    static std::string span(const Screen& s, int row, int col, int len) {
        std::string t = text_at(s, row, col, len);
        return t.erase(t.find_last_not_of(' ') + 1);
    }
    static std::string legend(const Screen& s, int row) { return span(s, row, 5, 72); }
    static std::string prompt(const Screen& s, int row) { return span(s, row, 23, 34); }

    std::uint8_t bar() const { return static_cast<std::uint8_t>(rt.display.HELP_ATTR[3]); }
    std::string marks(const Screen& s, int row, int col, int len) const {
        std::string out;
        for (int c = col; c < col + len; ++c) out += s.at(row, c).attr == bar() ? 'b' : '.';
        return out;
    }
};

TEST_F(HelpSearchTest, FindsPlainCharactersOfNamesAndLinesInAnyCase) {
    load_shop();
    struct Case {
        std::string text;
        std::vector<SearchHit> hits;
    };
    const Case cases[] = {
        {"order", {{2, 0, 3}, {2, 2, 9}, {2, 30, 9}, {3, 2, 10}, {4, 1, 10}}},
        {"ORDERS", {{2, 0, 3}, {3, 2, 10}}},
        {"e ord", {}},
        {"Place an order now", {{2, 2, 0}}},
        {"Line 3", {{2, 3, 0}}},
        {"gr\x99\xE1"
         "E",
         {{4, 2, 4}}},  // code page 437 letters in either case
        {"ordinary", {{1, 2, 8}}},
        {"returns;", {}},  // context keys are not shown, not searched
        {"#$$", {}},
        {"zebra", {}},
        {"x", {}},
        {std::string("ord") + SearchText::kNoForm, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(hits(c.text), c.hits) << c.text;
    EXPECT_EQ(topics_hit(hits("order")), 3u);
}

// The colours never match: a line whose attribute bytes spell the text, and
// a text split by a colour change, are told by their characters alone. The
// index records and the lines before the first heading hold plain text and
// are not searched.
TEST_F(HelpSearchTest, ColoursAndIndexRecordsAreNotText) {
    std::vector<TopicSpec> topics = {{"Alpha", "a;", {"xxxxxxxx", "plain"}}};
    headings = testing::write_help_dat("HELP.DAT", topics, 126, {"order in the preamble"});
    LDHELPMU(rt, false);
    std::string spelt;
    for (char c : std::string("zorderzz")) spelt += std::string{'x', c};
    set_text("HELP.DAT", headings[0] + 1, spelt + cells("", 126).substr(16));
    std::string split = cells("plain");
    split[3] = 0x1F;
    set_text("HELP.DAT", headings[0] + 2, split);
    EXPECT_EQ(hits("order"), (std::vector<SearchHit>{}));
    EXPECT_EQ(hits("alpha"), (std::vector<SearchHit>{{1, 0, 3}}));
    EXPECT_EQ(hits("PLAIN"), (std::vector<SearchHit>{{1, 2, 0}}));
}

TEST_F(HelpSearchTest, AHitInEveryOneOf999Topics) {
    load(testing::numbered_topics(999, 2));
    const std::vector<SearchHit> found = hits("of topic");
    ASSERT_EQ(found.size(), 2u * 999u);
    EXPECT_EQ(topics_hit(found), 999u);
    EXPECT_EQ(found.back(), (SearchHit{999, 2, 7}));
    // From the last topic: its two hits, then round to the first topic and back.
    rt.HLP_VAR = "k999;";
    std::vector<int> keys = typed("/of topic");
    keys.insert(keys.end(), {key::kEnter, 'n', 'n', 'N', key::kEsc});
    press_f1(keys);
    const std::size_t n = shot_count();
    const std::string counts = ", in 999 topics";
    EXPECT_EQ(legend(shot(n - 4), 19), "'of topic': 1997 of 1998" + counts);
    EXPECT_EQ(legend(shot(n - 3), 19), "'of topic': 1998 of 1998" + counts);
    EXPECT_EQ(legend(shot(n - 2), 19), "'of topic': 1 of 1998" + counts);
    EXPECT_EQ(text_at(shot(n - 2), 4, 4, 9), "Topic 1  ");
    EXPECT_EQ(legend(shot(n - 1), 19), "'of topic': 1998 of 1998" + counts);
    EXPECT_EQ(text_at(shot(n - 1), 4, 4, 9), "Topic 999");
    EXPECT_EQ(marks(shot(n - 1), 7, 11, 8), "bbbbbbbb");
}

// From Intro: "/order" Enter finds the name of Orders; n goes on to line 2
// (in view), line 30 (scrolled into view), Stock, Returns, then round to
// the first with a tone and a notice; N goes back round.
TEST_F(HelpSearchTest, EnterFindsTheNextHitAndNWalksThemAcrossTopics) {
    load_shop();
    rt.HLP_VAR = "intro;";
    std::vector<int> keys = typed("/order");
    keys.insert(keys.end(), {key::kEnter, 'n', 'n', 'n', 'n', 'n', 'N', 'q', key::kEsc});
    press_f1(keys);
    const std::size_t n = shot_count();
    ASSERT_GE(n, 9u);
    const auto after = [&](std::size_t j) -> const Screen& { return shot(n - 8 + j); };
    const Screen& first = after(0);
    EXPECT_EQ(text_at(first, 4, 4, 6), "Orders");
    EXPECT_EQ(marks(first, 4, 3, 7), ".bbbbb.");
    EXPECT_EQ(legend(first, 19), "'order': 1 of 5, in 3 topics");
    EXPECT_EQ(legend(first, 20), "<n> next hit, <N> previous, any other key ends the search.");
    EXPECT_EQ(first.at(19, 5).attr, static_cast<std::uint8_t>(rt.display.HELP_ATTR[0]));

    const Screen& line2 = after(1);
    EXPECT_EQ(marks(line2, 4, 4, 5), ".....");
    EXPECT_EQ(marks(line2, 7, 12, 7), ".bbbbb.");
    EXPECT_EQ(legend(line2, 19), "'order': 2 of 5, in 3 topics");

    const Screen& line30 = after(2);
    EXPECT_EQ(text_at(line30, 17, 4, 14), "The last order");
    EXPECT_EQ(marks(line30, 17, 13, 5), "bbbbb");
    EXPECT_EQ(text_at(line30, 6, 4, 7), "Line 19");

    EXPECT_EQ(text_at(after(3), 4, 4, 5), "Stock");
    EXPECT_EQ(marks(after(3), 7, 14, 5), "bbbbb");
    const Screen& returns = after(4);
    EXPECT_EQ(text_at(returns, 4, 4, 7), "Returns");
    EXPECT_EQ(marks(returns, 6, 14, 5), "bbbbb");
    EXPECT_EQ(legend(returns, 19), "'order': 5 of 5, in 3 topics");

    const Screen& wrapped = after(5);
    EXPECT_EQ(text_at(wrapped, 4, 4, 6), "Orders");
    EXPECT_EQ(legend(wrapped, 19), "'order': 1 of 5, in 3 topics");
    EXPECT_EQ(legend(wrapped, 20), "Past the last hit: on from the first topic again.");
    const Screen& back_round = after(6);
    EXPECT_EQ(legend(back_round, 19), "'order': 5 of 5, in 3 topics");
    EXPECT_EQ(legend(back_round, 20), "Past the first hit: on from the last topic again.");
    EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{200, 2}, {200, 2}}));

    // Any other key ends the search: the mark goes, the legend is back.
    const Screen& ended = after(7);
    EXPECT_EQ(marks(ended, 6, 14, 5), ".....");
    EXPECT_EQ(legend(ended, 20),
              "<PgDn> next Topic, <PgUp> previous, <Alt-F1> Index, <Esc> to exit Help.");
}

TEST_F(HelpSearchTest, TheSearchLineTakesTextAndOffersItAgain) {
    load_shop();
    rt.HLP_VAR = "intro;";
    // Control keys are ignored, Backspace edits; the text searched is offered
    // again, and Esc leaves the page as it was.
    press_f1({'/', 'r', key::kUp, key::kHome, 'e', 't', 'x', key::kBackspace, 'u', key::kEnter, 'q',
              '/', key::kEsc, '/', key::kEnter, key::kEsc});
    ASSERT_EQ(shot_count(), 16u);
    EXPECT_EQ(legend(shot(1), 19), "Search for:");
    EXPECT_EQ(legend(shot(1), 20), "<Enter> search every topic, <Esc> leave the search.");
    EXPECT_EQ(legend(shot(9), 19), "Search for: retu");
    EXPECT_EQ(legend(shot(10), 19), "'retu': 1 of 2, in 1 topic");
    EXPECT_EQ(text_at(shot(10), 4, 4, 7), "Returns");
    EXPECT_EQ(legend(shot(12), 19), "Search for: retu");
    EXPECT_TRUE(shot(13).cells == shot(11).cells);
    EXPECT_EQ(legend(shot(15), 19), "'retu': 1 of 2, in 1 topic");

    // A character typed starts a new text of 60 characters at most, whose
    // end stays in view.
    std::vector<int> long_text = {'/', 'z'};
    std::string letters;
    for (int i = 0; i < 70; ++i) long_text.push_back('a' + i % 26);
    for (int i = 0; i < 59; ++i) letters += static_cast<char>('a' + i % 26);
    long_text.insert(long_text.end(), {key::kEsc, key::kEsc});
    press_f1(long_text);
    EXPECT_EQ(span(shot(shot_count() - 2), 19, 17, 60), letters);
}

TEST_F(HelpSearchTest, NoHitSoundsAToneAndLeavesThePage) {
    load_shop();
    rt.HLP_VAR = "intro;";
    std::vector<int> keys = typed("/zebra");
    keys.insert(keys.end(), {key::kEnter, 'q', '/', key::kNoCp437, 'x', key::kEnter, key::kEsc});
    press_f1(keys);
    const std::size_t n = shot_count();
    const Screen& none = shot(7);
    EXPECT_EQ(legend(none, 19), "No topic holds 'zebra'");
    for (int row = 3; row <= 18; ++row)
        EXPECT_EQ(trimmed_row(none, row), trimmed_row(shot(0), row));
    EXPECT_TRUE(shot(8).cells == shot(0).cells);  // the next key gives the legend back
    EXPECT_EQ(legend(shot(n - 1), 19), "No topic holds '?x'");
    EXPECT_EQ(legend(shot(n - 1), 20), "A character typed (shown as ?) cannot stand in help text.");
    EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{100, 1}, {100, 1}}));
}

TEST_F(HelpSearchTest, TheMenuNarrowsToTheTopicsThatHoldTheText) {
    load_shop();
    std::vector<int> keys = typed("/order");
    keys.insert(keys.end(), {key::kEnter, key::kEsc, '/', key::kEnter, key::kDown, key::kDown,
                             key::kEnter, key::kEsc});
    press_f1(keys);
    const std::size_t n = shot_count();
    ASSERT_GE(n, 9u);
    // Rows of the list window: columns 22 to 57.
    const Screen& narrowed = shot(7);
    EXPECT_EQ(text_at(narrowed, 5, 22, 36), "Orders                             3");
    EXPECT_EQ(text_at(narrowed, 6, 22, 36), "Stock                              1");
    EXPECT_EQ(text_at(narrowed, 7, 22, 36), "Returns                            1");
    EXPECT_EQ(span(narrowed, 8, 22, 36), "");
    EXPECT_EQ(prompt(narrowed, 10), "'order'");
    EXPECT_EQ(prompt(narrowed, 11), "3 topics, <Esc> all topics");
    // Esc: the whole menu again, with its own prompt.
    const Screen& whole = shot(8);
    EXPECT_EQ(span(whole, 7, 22, 36), "Stock");
    EXPECT_EQ(span(whole, 10, 25, 29), "Highlight your selection then");
    // Returns chosen from the narrowed menu: its hit shown and counted.
    const Screen& page = shot(n - 1);
    EXPECT_EQ(text_at(page, 4, 4, 7), "Returns");
    EXPECT_EQ(marks(page, 6, 14, 5), "bbbbb");
    EXPECT_EQ(legend(page, 19), "'order': 5 of 5, in 3 topics");
}

// The notice stays a second or until a key, which it takes.
TEST_F(HelpSearchTest, NoHitInTheMenuSaysSoAndKeepsTheMenu) {
    load_shop();
    std::vector<int> keys = typed("/zebra");
    keys.insert(keys.end(), {key::kEnter, ' ', key::kEsc});
    press_f1(keys);
    EXPECT_EQ(prompt(shot(7), 10), "No topic holds");
    EXPECT_EQ(prompt(shot(7), 11), "'zebra'");
    EXPECT_TRUE(shot(8).cells == shot(0).cells);
    EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{100, 1}}));
}

}  // namespace
}  // namespace tipsmith
