// Search, See-also links and Back in a real terminal, through a host
// application (host-demo) and through `tipsmith view`, on a help text
// written in UTF-8: the keys reach the viewer, the hit and the selected
// link are shown in the bar's colour, and Esc gives the host its screen
// back cell for cell.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

// The colours of `n` cells of a row from `col`, as "m" (`mark`), "t"
// (`text`) or "?".
std::string colours(const TmuxSession& s, int row, int col, int n, SgrColour mark, SgrColour text) {
    std::vector<ShownCell> cells = shown_cells(s.capture_row(row, true));
    std::string out;
    for (int c = col; c < col + n && c < static_cast<int>(cells.size()); ++c)
        out += cells[c].colour == mark ? 'm' : cells[c].colour == text ? 't' : '?';
    return out;
}

SgrColour colour_at(const TmuxSession& s, int row, int col) {
    return shown_cells(s.capture_row(row, true)).at(col).colour;
}

class HelpSearchE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
        std::ofstream txt(dir_.path() + "/HELP.TXT", std::ios::binary);
        txt << "#$$Customer number                    CUST_ID\n"
            << "  The customer's number, up to six digits.\n"
            << "  See also: Order number, Größe, Nowhere\n"
            << "#$$Order number                       ORD_NO\n"
            << "  Given when the order is saved.\n";
        txt << "#$$Delivery                           CUST_ADDR\n";
        for (int i = 1; i <= 20; ++i)
            txt << (i == 18 ? "  Deliveries follow the order."
                            : "  Delivery line " + std::to_string(i))
                << "\n";
        txt << "#$$Größe                              SIZE\n"
            << "  Die GRÖSSE der Kiste, die Größe des Deckels.\n";
        txt.close();
        const std::string cmd =
            std::string(TIPSMITH_PATH) + " compile PATH=" + dir_.path() + "/ >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    std::string dir() const { return dir_.path() + "/"; }

  private:
    testing::TempDir dir_{"ts_search_e2e"};
};

TEST_F(HelpSearchE2E, LinksBackAndSearchInAHostGiveItsScreenBack) {
    TmuxSession s({HOST_DEMO_PATH, "PATH=" + dir()});
    ASSERT_TRUE(s.wait_for_text("Context key HLP_VAR = CUST_ID")) << s.capture();
    const std::string before = s.capture();
    const auto before_cells = screen_cells(s);

    s.send_keys({"F1"});
    ASSERT_TRUE(s.wait_for_row(4, "║ Customer number")) << s.capture();
    const SgrColour text = colour_at(s, 6, 6);
    // "  See also: Order number, Größe, Nowhere" on row 7 from column 4:
    // Order number at 16-27, Größe at 30-34, Nowhere (no topic) 37-43.
    s.send_keys({"Tab"});
    for (int i = 0; i < 100 && colour_at(s, 7, 16) == text; ++i) ::usleep(20'000);
    const SgrColour mark = colour_at(s, 7, 16);
    ASSERT_NE(mark, text) << s.capture(true);
    EXPECT_EQ(colours(s, 7, 15, 14, mark, text), "tmmmmmmmmmmmmt");
    s.send_keys({"Tab"});
    for (int i = 0; i < 100 && colour_at(s, 7, 30) != mark; ++i) ::usleep(20'000);
    EXPECT_EQ(colours(s, 7, 16, 28, mark, text), "ttttttttttttttmmmmmttttttttt");
    s.send_keys({"BTab", "Enter"});
    ASSERT_TRUE(s.wait_for_row(4, "║ Order number")) << s.capture();
    s.send_keys({"BSpace"});
    ASSERT_TRUE(s.wait_for_row(4, "║ Customer number")) << s.capture();
    for (int i = 0; i < 100 && colour_at(s, 7, 16) != mark; ++i) ::usleep(20'000);
    EXPECT_EQ(colours(s, 7, 15, 14, mark, text), "tmmmmmmmmmmmmt");

    // "/größe" typed in UTF-8 finds the code page 437 text, in any case:
    // first on the See-also line in view, then in the topic Größe.
    s.send_keys({"/"});
    ASSERT_TRUE(s.wait_for_row(19, "║  Search for:")) << s.capture();
    s.send_text("größe");
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for_row(19, "║  'größe': 1 of 3, in 2 topics")) << s.capture();
    // The link selected stays marked beside the hit.
    EXPECT_EQ(colours(s, 7, 16, 28, mark, text), "mmmmmmmmmmmmttmmmmmttttttttt") << s.capture(true);
    s.send_keys({"n"});
    ASSERT_TRUE(s.wait_for_row(19, "║  'größe': 2 of 3, in 2 topics")) << s.capture();
    EXPECT_NE(s.capture_row(4).find("║ Größe"), std::string::npos) << s.capture();
    EXPECT_EQ(colours(s, 4, 4, 6, mark, colour_at(s, 4, 12)), "mmmmmt") << s.capture(true);
    s.send_keys({"n"});
    ASSERT_TRUE(s.wait_for_row(19, "║  'größe': 3 of 3, in 2 topics")) << s.capture();
    EXPECT_EQ(colours(s, 6, 31, 7, mark, text), "tmmmmmt") << s.capture(true);

    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_for_text("Context key HLP_VAR = CUST_ID")) << s.capture();
    for (int i = 0; i < 100 && s.capture() != before; ++i) ::usleep(50'000);
    ASSERT_EQ(s.capture(), before);
    const auto after = screen_cells(s);
    for (int r = 0; r < 25; ++r) EXPECT_TRUE(after[r] == before_cells[r]) << "row " << r;
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
    EXPECT_EQ(s.tty_restored(), true);
}

TEST_F(HelpSearchE2E, ViewWalksTheHitsAcrossTopicsAndNarrowsTheMenu) {
    TmuxSession s({TIPSMITH_PATH, "view", "PATH=" + dir(), "CONTEXT=CUST_ID"});
    ASSERT_TRUE(s.wait_for_row(4, "║ Customer number")) << s.capture();
    s.send_text("/order");
    s.send_keys({"Enter"});
    // From the first topic: Customer number's See-also line, then Order
    // number's name and line, then line 18 of Delivery, scrolled into view.
    ASSERT_TRUE(s.wait_for_row(19, "║  'order': 1 of 4, in 3 topics")) << s.capture();
    ASSERT_TRUE(play(s, {{{"n"}, "║  'order': 2 of 4, in 3 topics", 19},
                         {{"n"}, "║  'order': 3 of 4, in 3 topics", 19},
                         {{"n"}, "║  'order': 4 of 4, in 3 topics", 19}}));
    EXPECT_NE(s.capture_row(4).find("║ Delivery"), std::string::npos) << s.capture();
    EXPECT_NE(s.capture_row(17).find("Deliveries follow the order."), std::string::npos)
        << s.capture();
    ASSERT_TRUE(play(s, {{{"n"}, "║  Past the last hit: on from the first topic again.", 20},
                         {{"q"}, "║  <PgDn> next Topic", 20}}));
    EXPECT_NE(s.capture_row(4).find("║ Customer number"), std::string::npos) << s.capture();

    s.send_text("/zebra");
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for_row(19, "║  No topic holds 'zebra'")) << s.capture();

    // The menu narrowed to the topics that hold "größe", Enter opens it.
    s.send_keys({"M-F1"});
    ASSERT_TRUE(s.wait_for_text("HELP TOPICS")) << s.capture();
    s.send_keys({"/"});
    s.send_text("GRÖSSE");
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for_text("1 topic, <Esc> all topics")) << s.capture();
    EXPECT_NE(s.capture().find("Größe                              1"), std::string::npos)
        << s.capture();
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for_row(19, "║  'GRÖSSE': 1 of 1, in 1 topic")) << s.capture();
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
}

}  // namespace
}  // namespace tipsmith::e2e
