#include "platform/console/keys.h"
#include "viewer_fixture.h"

namespace tipsmith {
namespace {

using testing::text_at;
using testing::TopicSpec;
using testing::ViewerTest;

constexpr std::uint8_t kText = 0x7E;

struct SeeAlsoLinksTest : ViewerTest {
    // Stock is long: its See-also line (line 15) is only in view scrolled.
    void SetUp() override {
        TopicSpec stock{"Stock", "stock;", {}};
        for (int i = 1; i <= 20; ++i) stock.lines.push_back("Stock line " + std::to_string(i));
        stock.lines[14] = "  See also: Orders, stock";
        load({{"Orders",
               "orders;",
               {"Orders are taken here.", "See also: Stock, Nowhere, price LIST,"}},
              stock,
              {"Price list", "prices;", {"Prices.", "See also: Returns"}},
              {"Returns", "returns;", {"Returns."}}});
    }
    std::uint8_t bar() const { return static_cast<std::uint8_t>(rt.display.HELP_ATTR[3]); }
    // The attributes of `len` cells of a row, as "b" (the bar's colour),
    // "t" (text) or "?".
    std::string marks(const Screen& s, int row, int col, int len) const {
        std::string out;
        for (int c = col; c < col + len; ++c)
            out += s.at(row, c).attr == bar() ? 'b' : s.at(row, c).attr == kText ? 't' : '?';
        return out;
    }
    std::string title(const Screen& s) const { return text_at(s, 4, 4, 10); }
    // The same screen, but for the colour of the blank margin left of the
    // text (column 3), where a line scrolled in and a page drawn anew
    // leave different backgrounds behind the same blank.
    static bool same_view(const Screen& a, const Screen& b) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const bool margin = c == 3 && r >= 6 && r <= 17;
                if (a.at(r, c).ch != b.at(r, c).ch) return false;
                if (!margin && a.at(r, c).attr != b.at(r, c).attr) return false;
            }
        return true;
    }
};

// The See-also line of Orders: "See also: Stock, Nowhere, price LIST,"
// on row 7: Stock at columns 14-18, Nowhere (no such topic) 21-27, price
// LIST 30-39.
TEST_F(SeeAlsoLinksTest, TabAndShiftTabSelectTheLinksInViewRoundTheEnds) {
    rt.HLP_VAR = "orders;";
    press_f1({key::kTab, key::kTab, key::kTab, key::kShiftTab, key::kShiftTab, key::kEsc});
    ASSERT_EQ(shot_count(), 6u);
    struct Step {
        std::size_t shot;
        std::string stock, nowhere, price;
    };
    const Step steps[] = {
        {0, "ttttt", "ttttttt", "tttttttttt"},
        {1, "bbbbb", "ttttttt", "tttttttttt"},
        {2, "ttttt", "ttttttt", "bbbbbbbbbb"},
        {3, "bbbbb", "ttttttt", "tttttttttt"},  // round from the last to the first
        {4, "ttttt", "ttttttt", "bbbbbbbbbb"},
        {5, "bbbbb", "ttttttt", "tttttttttt"},
    };
    for (const Step& st : steps) {
        EXPECT_EQ(marks(shot(st.shot), 7, 14, 5), st.stock) << st.shot;
        EXPECT_EQ(marks(shot(st.shot), 7, 21, 7), st.nowhere) << st.shot;
        EXPECT_EQ(marks(shot(st.shot), 7, 30, 10), st.price) << st.shot;
    }
    EXPECT_EQ(text_at(shot(1), 7, 4, 37), "See also: Stock, Nowhere, price LIST,");
    EXPECT_TRUE(backend.tones.empty());
}

TEST_F(SeeAlsoLinksTest, EnterFollowsAndBackspaceReturnsToTheSameView) {
    rt.HLP_VAR = "stock;";
    std::vector<int> keys(5, key::kDown);  // line 15 on row 15
    keys.insert(keys.end(), {key::kTab, key::kTab, key::kEnter, key::kBackspace, key::kShiftTab,
                             key::kEnter, key::kBackspace, key::kEsc});
    press_f1(keys);
    ASSERT_EQ(shot_count(), 13u);
    const Screen& orders_selected = shot(6);
    EXPECT_EQ(text_at(orders_selected, 15, 4, 25), "  See also: Orders, stock");
    EXPECT_EQ(marks(orders_selected, 15, 16, 6), "bbbbbb");
    EXPECT_EQ(marks(shot(7), 15, 24, 5), "bbbbb");  // the topic naming itself
    // Its own link opens Stock at the top, no link selected.
    EXPECT_EQ(title(shot(8)), "Stock     ");
    EXPECT_EQ(text_at(shot(8), 6, 4, 12), "Stock line 1");
    // Back: scrolled as it was, the same link selected.
    EXPECT_TRUE(same_view(shot(9), shot(7)));
    EXPECT_EQ(marks(shot(10), 15, 16, 6), "bbbbbb");
    EXPECT_EQ(title(shot(11)), "Orders    ");
    EXPECT_TRUE(same_view(shot(12), shot(10)));
}

// Following a link after going back drops the views after that point; with
// nothing seen before, Backspace does nothing.
TEST_F(SeeAlsoLinksTest, FollowingAfterGoingBackDropsWhatFollowed) {
    rt.HLP_VAR = "orders;";
    // Orders -> Stock, back to Orders, then Orders -> Price list: back
    // goes to Orders, and no further (Stock was dropped).
    press_f1({key::kTab, key::kEnter, key::kBackspace, key::kShiftTab, key::kEnter, key::kBackspace,
              key::kBackspace, key::kEsc});
    ASSERT_EQ(shot_count(), 8u);
    const std::vector<std::string> titles = {"Orders    ", "Orders    ", "Stock     ",
                                             "Orders    ", "Orders    ", "Price list",
                                             "Orders    ", "Orders    "};
    for (std::size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(title(shot(i)), titles[i]) << i;
    EXPECT_EQ(marks(shot(3), 7, 14, 5), "bbbbb");
    EXPECT_EQ(marks(shot(6), 7, 30, 10), "bbbbbbbbbb");
    EXPECT_TRUE(shot(7).cells == shot(6).cells);
    EXPECT_TRUE(backend.tones.empty());
}

// PgUp and PgDn are ways to another topic too, and Back retraces them.
TEST_F(SeeAlsoLinksTest, PagingIsRetracedToo) {
    rt.HLP_VAR = "orders;";
    press_f1({key::kPgDn, key::kPgDn, key::kBackspace, key::kBackspace, key::kEsc});
    ASSERT_EQ(shot_count(), 5u);
    const std::vector<std::string> titles = {"Orders    ", "Stock     ", "Price list", "Stock     ",
                                             "Orders    "};
    for (std::size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(title(shot(i)), titles[i]) << i;
}

// The history lasts while help is open: a topic chosen in the menu comes
// after the one left with Alt-F1; a new run of help starts without one.
TEST_F(SeeAlsoLinksTest, HistoryLastsUntilHelpCloses) {
    rt.HLP_VAR = "orders;";
    press_f1({key::kAltF1, key::kCtrlPgDn, key::kEnter, key::kBackspace, key::kEsc});
    ASSERT_GE(shot_count(), 4u);
    EXPECT_EQ(title(shot(shot_count() - 2)), "Returns   ");
    EXPECT_EQ(title(shot(shot_count() - 1)), "Orders    ");
    press_f1({key::kBackspace, key::kEsc});
    EXPECT_TRUE(shot(1).cells == shot(0).cells);
}

// Under MONO a selected link is shown in reverse.
TEST_F(SeeAlsoLinksTest, MonochromeSelectionIsReverse) {
    rt.settings.MONO = true;
    rt.HLP_VAR = "orders;";
    press_f1({key::kTab, key::kEsc});
    EXPECT_EQ(shot(1).at(7, 14).attr, 0x70);
    EXPECT_NE(shot(0).at(7, 14).attr, 0x70);
}

}  // namespace
}  // namespace tipsmith
