/*
 * Tests ScreenKeys, a list of rows that each hold a mode, a key, an action and an optional legend
 * builder. act runs the action of the row that matches both mode and key and reports whether one
 * ran; find returns that row or null. paint_legends draws the legend of each legend key. It uses
 * the legend's own colours where the key has a row in the current mode, and greys it with 0x18
 * otherwise. Legend builders run at paint time, so the text follows the current state of `on`.
 */
#include "screen_kit/screen_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "platform/console/scripted_backend.h"

namespace tipsmith {
namespace {

enum class Mode { kBrowse, kEdit };

// Two modes: F2 acts in both (its title follows a toggle), F3 in Edit only,
// Esc in Browse only and without a legend; F4 has a legend but acts only in
// Edit with a title of its own there.
struct Table : ::testing::Test {
    ScriptedBackend backend;
    Console con{backend};
    // Collects the label of each action that runs, so a test can see exactly which row acted.
    std::vector<std::string> done;
    // Read by F2's legend builder each time it is painted.
    bool on = false;
    ScreenKeys<Mode> keys{{
        {Mode::kBrowse, key::F(2), [this] { done.push_back("browse F2"); },
         [this] { return fkey_legend(24, 0, "F2", 31, on ? " On " : " Off"); }},
        {Mode::kEdit, key::F(2), [this] { done.push_back("edit F2"); }},
        {Mode::kEdit, key::F(3), [this] { done.push_back("edit F3"); },
         [] { return fkey_legend(24, 10, "F3", 28, " Pick"); }},
        {Mode::kBrowse, key::kEsc, [this] { done.push_back("browse Esc"); }},
        {Mode::kEdit, key::F(4), [this] { done.push_back("edit F4"); },
         [] { return fkey_legend(24, 20, "F4", 31, " Here"); }},
    }};
};

TEST_F(Table, AKeyActsOnlyThroughItsRowInTheMode) {
    const struct {
        Mode mode;
        int key;
        const char* action;  // "" when ignored
    } cases[] = {
        {Mode::kBrowse, key::F(2), "browse F2"},
        {Mode::kEdit, key::F(2), "edit F2"},
        {Mode::kBrowse, key::F(3), ""},
        {Mode::kEdit, key::F(3), "edit F3"},
        {Mode::kBrowse, key::kEsc, "browse Esc"},
        {Mode::kEdit, key::kEsc, ""},
        {Mode::kBrowse, 'x', ""},
    };
    for (const auto& c : cases) {
        done.clear();
        // In Browse, F3 has no row, so nothing runs. Esc has a row only in Browse, so in Edit it
        // is ignored.
        const bool acted = keys.act(c.mode, c.key);
        const std::string want = c.action;
        EXPECT_EQ(acted, !want.empty()) << c.key;
        EXPECT_EQ(keys.find(c.mode, c.key) != nullptr, !want.empty()) << c.key;
        EXPECT_EQ(done, want.empty() ? std::vector<std::string>{} : std::vector{want}) << c.key;
    }
}

TEST_F(Table, LegendsAreLitExactlyWhereTheirKeyActs) {
    // Only keys with a legend are listed, once each, in the order their rows appear. Esc has no
    // legend and is absent.
    EXPECT_EQ(keys.legend_keys(), (std::vector<int>{key::F(2), key::F(3), key::F(4)}));
    const struct {
        Mode mode;
        bool toggle;
        std::string row;
        std::vector<int> attrs;  // first cell of F2, F3, F4
    } cases[] = {
        {Mode::kBrowse, false, "F2 Off    F3 Pick   F4 Here", {31, 0x18, 0x18}},
        {Mode::kEdit, true, "F2 On     F3 Pick   F4 Here", {31, 28, 31}},
        {Mode::kBrowse, true, "F2 On     F3 Pick   F4 Here", {31, 0x18, 0x18}},
    };
    for (const auto& c : cases) {
        // Row 24 is reset to spaces in attribute 0x21 before each case, so cells left unpainted
        // can be told apart.
        for (int col = 0; col < kCols; ++col) con.screen().at(24, col) = Cell{' ', 0x21};
        on = c.toggle;
        // In Edit, F2 is lit from the Browse row's legend because its Edit row has none. F4 is lit
        // only in Edit, where its row is.
        paint_legends(con, keys, c.mode);
        EXPECT_EQ(con.screen().text(24, 0, 27), c.row);
        for (std::size_t i = 0; i < c.attrs.size(); ++i) {
            // Legends start at columns 0, 10 and 20. col + 3 falls inside the title, which uses 23
            // when lit and 0x18 when greyed.
            const int col = 10 * static_cast<int>(i);
            EXPECT_EQ(con.screen().at(24, col).attr, c.attrs[i]) << c.row << " legend " << i;
            EXPECT_EQ(con.screen().at(24, col + 3).attr, c.attrs[i] == 0x18 ? 0x18 : 23)
                << c.row << " title " << i;
        }
        // The last legend ends before column 30, so that cell keeps the reset attribute.
        EXPECT_EQ(con.screen().at(24, 30).attr, 0x21) << "nothing painted past the legends";
    }
}

}  // namespace
}  // namespace tipsmith
