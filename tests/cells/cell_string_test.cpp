/*
 * Checks the helpers that build and split cell strings, where each character is followed by its
 * attribute byte. Every helper takes a count and a zero character or attribute cuts its result
 * short, so the cases put zeros, short inputs and odd counts where they show exactly where each
 * result ends.
 */
#include "cells/cell_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tipsmith {
namespace {

using namespace std::string_literals;

// A help line: 72 cells, characters 'a'.. cycling, attributes 1..72.
std::string help_line() {
    std::string cells;
    // Attributes start at 1, so no cell carries a zero that would cut a pull short; 72 cells fill
    // 144 bytes.
    for (int i = 0; i < 72; ++i) {
        cells += static_cast<char>('a' + i % 26);
        cells += static_cast<char>(i + 1);
    }
    return cells;
}

struct PushCase {
    std::string text;
    // A double, so the cases can pass a fraction, a negative count and 1e12.
    double n;
    std::string hues;
    std::string expected;
};

TEST(CellString, PushattrInterleavesAndStopsAtTheFirstZero) {
    // The count is in characters with its fraction dropped, so 2.9 acts as 2 and a count of 0 or
    // less gives an empty string. A hue string shorter than the count, as in the last case, ends
    // the result after the character that has no attribute, leaving an odd length.
    const std::vector<PushCase> cases{
        {"AB", 2, "\x1F\x17",
         "A\x1F"
         "B\x17"},
        {"AB", 2.9, "\x1F\x17",
         "A\x1F"
         "B\x17"},  // fraction dropped
        {"ABC", 1, "\x1F\x17\x17", "A\x1F"},
        {"AB", 0, "\x1F\x17", ""},
        {"AB", -4, "\x1F\x17", ""},
        {"AB", 2, "\x1F\0"s,
         "A\x1F"
         "B"},  // odd length: ends at the zero attribute
        {"A\0B"s, 3, "\x1F\x1F\x1F", "A\x1F"},
        {"AB", 1e12, "\x1F\x17",
         "A\x1F"
         "B\x17"},  // past the end counts as the end
        {"ABC", 3, "\x1F",
         "A\x1F"
         "B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PUSHATTR(c.text, c.n, c.hues), c.expected) << "text=" << c.text << " n=" << c.n;
}

TEST(CellString, PullattrAndPulltextTakeWholeCellsBelowTheCount) {
    const std::string line = help_line();
    // The count is in bytes and only whole cells inside it are taken: 143 bytes hold 71 cells, 144
    // hold all 72, and 146 still gives 72 because the line ends there.
    EXPECT_EQ(PULLATTR(line, 143).size(), 71u);
    EXPECT_EQ(PULLTEXT(line, 143).size(), 71u);
    EXPECT_EQ(PULLATTR(line, 144).size(), 72u);
    const std::string text = PULLTEXT(line, 146);  // what the viewer passes
    ASSERT_EQ(text.size(), 72u);
    EXPECT_EQ(text.substr(0, 3), "abc");
    EXPECT_EQ(PULLATTR(line, 1), "");
    EXPECT_EQ(PULLATTR(line, -2), "");
    EXPECT_EQ(PULLTEXT(line, 1), "");
    EXPECT_EQ(PULLATTR("A\x1F"
                       "B\x17",
                       4),
              "\x1F\x17");
    // A zero in either half of a cell stops the pull before that cell: here the second cell's
    // attribute, in the next case its character.
    EXPECT_EQ(PULLATTR("A\x1F"
                       "B\0C\x17"s,
                       6),
              "\x1F");
    EXPECT_EQ(PULLTEXT("A\x1F\0\x17"
                       "C\x17"s,
                       6),
              "A");
    EXPECT_EQ(PULLTEXT("A\x1F"
                       "B",
                       99),
              "A");  // the incomplete last cell is left out
}

TEST(CellString, NewattrRecoloursTheFirstCellsAndKeepsCharacters) {
    const std::string line = help_line();
    const std::string dark = NEWATTR(line, static_cast<double>(line.size()), "\x08");
    ASSERT_EQ(dark.size(), line.size());
    for (std::size_t i = 0; i < line.size(); i += 2) {
        EXPECT_EQ(dark[i], line[i]) << "cell " << i / 2;
        EXPECT_EQ(dark[i + 1], '\x08') << "cell " << i / 2;
    }
    // Only the first hue byte is used, for every cell the count covers: 4 bytes recolour two cells
    // and the third keeps 0x17.
    EXPECT_EQ(NEWATTR("A\x1F"
                      "B\x17"
                      "C\x17",
                      4, "\x70\x01"),
              "A\x70"
              "B\x70"
              "C\x17");
    EXPECT_EQ(NEWATTR("A\x1F"
                      "B\x17",
                      99, "\x08"),
              "A\x08"
              "B\x08");  // never grows
    EXPECT_EQ(NEWATTR("A\x1F"
                      "B\x17",
                      4, ""),
              "A");  // attribute 0 ends the result
}

}  // namespace
}  // namespace tipsmith
