/*
 * Tests strings of cells, where each cell is a character byte followed by an attribute byte. They
 * cover splitting cells into characters and attributes, writing either part back in place, weaving
 * the two parts into cells, and recolouring attributes. The s literals keep embedded zero bytes.
 */
#include "help_database/cell_ops.h"

#include <gtest/gtest.h>

#include <string>

namespace tipsmith {
namespace {

using namespace std::string_literals;

// Zero bytes travel like any other; a last odd byte is a character.
TEST(CellOps, PullsEveryCharacterAndAttribute) {
    struct Case {
        std::string cells;
        std::string chars;
        std::string attrs;
    };
    // The literals are split after each hex escape because a following hex digit, such as B, would
    // be read as part of the escape.
    const Case cases[] = {
        {"A\x1f"
         "B\x2f",
         "AB", "\x1f\x2f"},
        {"\0\x1f"
         "B\0"s,
         "\0B"s, "\x1f\0"s},
        {"A\x1f"
         "B",
         "AB", "\x1f"},
        {"", "", ""},
        {"\0"s, "\0"s, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characters(c.cells), c.chars) << ::testing::PrintToString(c.cells);
        EXPECT_EQ(attributes(c.cells), c.attrs) << ::testing::PrintToString(c.cells);
        // reused starts out longer than any result, so the pull functions must replace the
        // string's whole contents, not keep a tail of it.
        std::string reused = "left over from a longer line";
        pull_characters(c.cells, reused);
        EXPECT_EQ(reused, c.chars);
        pull_attributes(c.cells, reused);
        EXPECT_EQ(reused, c.attrs);
    }
}

TEST(CellOps, PutsCharactersAndAttributesInTheirOwnBytes) {
    std::string cells =
        "a\x01"
        "b\x02"
        "c\x03";
    // put_characters writes only the even bytes: X and a zero byte replace a and b, while c and
    // every attribute stay.
    put_characters(cells, "X\0"s);
    EXPECT_EQ(cells,
              "X\x01\0\x02"
              "c\x03"s);
    put_characters(cells, "1234");  // more than the cells: the rest is dropped
    EXPECT_EQ(cells,
              "1\x01"
              "2\x02"
              "3\x03");
    // put_attributes writes only the odd bytes: 0 and 7 replace the first two attributes, and the
    // third stays \x03.
    put_attributes(cells, "\0\x07"s);
    EXPECT_EQ(cells,
              "1\0"
              "2\x07"
              "3\x03"s);
    fill_attributes(cells, '\x1e');
    EXPECT_EQ(cells,
              "1\x1e"
              "2\x1e"
              "3\x1e");
    blank_characters(cells);
    EXPECT_EQ(cells, " \x1e \x1e \x1e");
    // blank_cells(n, a) gives n blank cells with attribute a, so 2 cells make 4 bytes and 0 cells
    // make an empty string.
    EXPECT_EQ(blank_cells(2, '\0'), " \0 \0"s);
    EXPECT_EQ(blank_cells(0, 'x'), "");
}

TEST(CellOps, WeavesAsManyCellsAsEveryPartReaches) {
    struct Case {
        std::size_t room;
        std::string chars;
        std::string attrs;
        std::string want;
    };
    // Weaving stops at whichever runs out first: the room in out, the characters or the
    // attributes. "ab" with three attributes fills 2 cells and leaves the last two dots. A room of
    // 4 bytes takes only 2 cells.
    const Case cases[] = {
        {6, "abc", "\x01\x02\x03",
         "a\x01"
         "b\x02"
         "c\x03"},
        {6, "a\0c"s, "\x01\x02\0"s,
         "a\x01\0\x02"
         "c\0"s},
        {6, "ab", "\x01\x02\x03",
         "a\x01"
         "b\x02.."},
        {4, "abc", "\x01\x02\x03",
         "a\x01"
         "b\x02"},
    };
    for (const Case& c : cases) {
        std::string out(c.room, '.');
        weave_cells(out, c.chars, c.attrs);
        EXPECT_EQ(out, c.want) << ::testing::PrintToString(c.chars);
    }
}

// Only attributes equal to `from` change; characters equal to it stay.
TEST(CellOps, RecoloursOnlyMatchingAttributes) {
    std::string cells =
        "~~"
        "x\x1f"
        "~\xfe"
        "\0~"s;
    // Only odd bytes equal to '~' become zero, here the first and the last attribute. The '~' in
    // character positions stay.
    recolour(cells, '~', '\0');
    EXPECT_EQ(cells,
              "~\0"
              "x\x1f"
              "~\xfe"
              "\0\0"s);
    std::string odd = "a~b";
    // In an odd-length string the last byte is a character and is left alone. Only the '~' at
    // index 1 is an attribute.
    recolour(odd, '~', 'Z');
    EXPECT_EQ(odd, "aZb");
}

}  // namespace
}  // namespace tipsmith
