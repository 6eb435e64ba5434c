// The mouse in help: the wheel and the scroll bar in the page display, the
// wheel and clicks in the topic menu, and reporting switched on only while
// help is shown.
#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "platform/console/mouse_event.h"
#include "viewer_fixture.h"

namespace tipsmith {
namespace {

using testing::numbered_topics;
using testing::text_at;
using testing::TopicSpec;
using testing::ViewerTest;

int wheel_down(int notches = 1) {
    return mouse_code({MouseKind::kWheelDown, 10, 40, notches});
}
int wheel_up(int notches = 1) {
    return mouse_code({MouseKind::kWheelUp, 10, 40, notches});
}
int press(int row, int col) {
    return mouse_code({MouseKind::kPress, row, col, 1});
}
int release(int row, int col) {
    return mouse_code({MouseKind::kRelease, row, col, 1});
}

// A first topic of `lines` lines "L01".., then two short ones.
std::vector<TopicSpec> long_topic(int lines) {
    TopicSpec t{"Long topic", "long", {}};
    for (int i = 1; i <= lines; ++i) t.lines.push_back((i < 10 ? "L0" : "L") + std::to_string(i));
    std::vector<TopicSpec> topics = {t};
    for (const TopicSpec& n : numbered_topics(2)) topics.push_back(n);
    return topics;
}

// The line shown on the first text row.
std::string first_line(const Screen& s) {
    return text_at(s, 6, 4, 3);
}
std::string title(const Screen& s) {
    return text_at(s, 4, 4, 10);
}

struct MouseTest : ViewerTest {};

TEST_F(MouseTest, TheWheelScrollsThreeLinesANotchAndStopsQuietlyAtTheEnds) {
    load(long_topic(20));  // 20 lines: the window shows 12, the top line goes to 9 at most
    rt.HLP_VAR = "long";
    press_f1({wheel_down(), wheel_down(2), wheel_down(), wheel_up(), wheel_up(5), wheel_up(),
              key::kEsc});
    ASSERT_EQ(shot_count(), 7u);
    std::vector<std::string> tops;
    for (std::size_t i = 0; i < shot_count(); ++i) tops.push_back(first_line(shot(i)));
    EXPECT_EQ(tops, (std::vector<std::string>{"L01", "L04", "L09", "L09", "L06", "L01", "L01"}));
    EXPECT_EQ(text_at(shot(2), 17, 4, 3), "L20");
    EXPECT_TRUE(backend.tones.empty());
    // The scroll bar follows: its thumb leaves the top row.
    EXPECT_EQ(shot(0).at(6, 77).ch, 178);
    EXPECT_EQ(shot(2).at(6, 77).ch, 176);
}

TEST_F(MouseTest, APressOnTheScrollBarPagesTowardsItAndTheThumbDoesNothing) {
    load(long_topic(40));  // thumb of 4 rows (144 / 40), on rows 6 to 9 at the top
    rt.HLP_VAR = "long";
    press_f1({press(15, 77), release(15, 77), press(17, 77), press(6, 77), press(11, 77),
              press(6, 77), press(6, 77), press(15, 76), press(19, 77), key::kEsc});
    std::vector<std::string> tops;
    for (std::size_t i = 0; i < shot_count(); ++i) tops.push_back(first_line(shot(i)));
    EXPECT_EQ(tops, (std::vector<std::string>{"L01", "L13", "L13", "L25", "L13", "L13", "L01",
                                              "L01", "L01", "L01"}));
    EXPECT_TRUE(backend.tones.empty());
}

TEST_F(MouseTest, InTheMenuTheWheelMovesAndAClickOpensTheTopic) {
    rt.HLP_VAR = "";
    load(numbered_topics(20));  // the list on rows 5 to 17, columns 22 to 57
    // The wheel, then Enter: topic 1 + 3 - 1 = 3.
    press_f1({wheel_down(3), wheel_up(), key::kEnter, key::kEsc});
    EXPECT_EQ(title(shot(shot_count() - 1)), "Topic 3   ");
    // A click on the fifth row opens topic 5; one beside the list does nothing.
    press_f1({press(3, 30), press(9, 60), press(9, 22), key::kEsc});
    ASSERT_EQ(shot_count(), 4u);
    EXPECT_EQ(text_at(shot(2), 3, 34, 13), " HELP TOPICS ");
    EXPECT_EQ(title(shot(3)), "Topic 5   ");
    EXPECT_TRUE(backend.tones.empty());
}

// "See also: Stock, Nowhere, price LIST," on row 7: Stock at columns 14-18,
// Nowhere (no such topic) 21-27, price LIST 30-39.
TEST_F(MouseTest, APressOnASeeAlsoLinkFollowsItAsTabAndEnterDo) {
    load({{"Orders", "orders;", {"Orders.", "See also: Stock, Nowhere, price LIST,"}},
          {"Stock", "stock;", {"Stock."}},
          {"Price list", "prices;", {"Prices."}}});
    rt.HLP_VAR = "orders;";
    press_f1({press(7, 16), key::kBackspace, press(7, 21), press(7, 13), press(6, 16), press(7, 39),
              key::kEsc});
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < shot_count(); ++i) titles.push_back(title(shot(i)));
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Orders    ", "Stock     ", "Orders    ", "Orders    ",
                                        "Orders    ", "Orders    ", "Price list"}));
    // Back again, the link clicked is the one selected.
    const auto bar = static_cast<std::uint8_t>(rt.display.HELP_ATTR[3]);
    EXPECT_EQ(shot(2).at(7, 14).attr, bar);
    EXPECT_EQ(shot(2).at(7, 30).attr, shot(2).at(7, 4).attr);
}

TEST_F(MouseTest, ReportingIsOnWhileHelpIsShownAndOffAfter) {
    load(long_topic(20));
    rt.HLP_VAR = "long";
    bool on_in_help = false;
    rt.GRABSCREEN = [&](Runtime&) { on_in_help = con.mouse_reporting() && backend.mouse_on; };
    press_f1({key::kAlt0, key::kEsc});
    EXPECT_TRUE(on_in_help);
    EXPECT_FALSE(backend.mouse_on);
    EXPECT_FALSE(con.mouse_reporting());
    EXPECT_EQ(backend.mouse_switches, 2);
}

// MOUSE=OFF, and a terminal without a mouse: reporting is never asked for,
// and the events a script holds are not delivered.
TEST_F(MouseTest, WithoutTheMouseNothingIsSwitchedAndEventsDoNotArrive) {
    load(long_topic(20));
    rt.HLP_VAR = "long";
    for (bool setting : {false, true}) {
        SCOPED_TRACE(setting ? "no mouse in the terminal" : "MOUSE=OFF");
        rt.settings.MOUSE = setting;
        backend.mouse_supported = !setting;
        backend.mouse_switches = 0;
        press_f1({wheel_down(), key::kEsc});
        ASSERT_EQ(shot_count(), 1u);
        EXPECT_EQ(first_line(shot(0)), "L01");
        EXPECT_EQ(backend.mouse_switches, 0);
        EXPECT_FALSE(backend.mouse_on);
    }
}

}  // namespace
}  // namespace tipsmith
