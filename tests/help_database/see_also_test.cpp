/*
 * Tests the splitting of a "See also:" line into items and the matching of item names against
 * topic names. Each item holds the zero-based column and length of a trimmed name. Matching
 * ignores case and surrounding blanks but not inner blanks.
 */
#include "help_database/see_also.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tipsmith {
namespace {

TEST(SeeAlso, ItemsAreTheTrimmedSpansBetweenCommas) {
    struct Case {
        std::string line;
        std::vector<SeeAlsoItem> items;
    };
    const std::string long_name(90, 'x');
    // Only a line whose first non-blank text is exactly "See also:" gives items. Empty spans
    // between commas are skipped and duplicates kept. Columns index the original line, so in "See
    // also: Orders" the name starts at column 10.
    const Case cases[] = {
        {"See also: Orders, Stock", {{10, 6, "Orders"}, {18, 5, "Stock"}}},
        {"   See also:Orders ,  Stock  ", {{12, 6, "Orders"}, {22, 5, "Stock"}}},
        {"See also: Orders, Orders", {{10, 6, "Orders"}, {18, 6, "Orders"}}},
        {"See also: ,, Orders,,", {{13, 6, "Orders"}}},
        {"See also: Orders,", {{10, 6, "Orders"}}},
        {"See also: Sales ledger, Price list", {{10, 12, "Sales ledger"}, {24, 10, "Price list"}}},
        {"See also: " + long_name, {{10, 90, long_name}}},
        {"See also:", {}},
        {"See also:  ,  ", {}},
        {"Read this. See also: Orders", {}},
        {"see also: Orders", {}},
        {"See also Orders", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(see_also_items(c.line), c.items) << '"' << c.line << '"';
    }
}

TEST(SeeAlso, TopicNamesMatchIgnoringCaseAndBlanks) {
    const std::vector<std::string> names = {"ORDERS", "Stock  ", "  Price list", "Orders",
                                            "Gr\x94\xE1"
                                            "e"};
    struct Case {
        std::string name;
        std::optional<std::size_t> index;
    };
    // The first matching topic wins. Inner blanks and partial names do not match, and an empty or
    // all-blank name finds nothing.
    const Case cases[] = {
        {"Orders", 0},  // the first topic of that name, not the second
        {"orders", 0},
        {"  STOCK ", 1},
        {"price LIST", 2},
        {"Price  list", std::nullopt},  // inner blanks count
        {"Order", std::nullopt},
        {"Orders list", std::nullopt},
        {"gr\x94\xE1"
         "E",
         4},
        {"GR\x99\xE1"
         "E",
         std::nullopt},  // code page 437 letters keep their case
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_topic_named(names, c.name), c.index) << '"' << c.name << '"';
    }
    // An empty topic list finds nothing.
    EXPECT_EQ(find_topic_named({}, "Orders"), std::nullopt);
}

// A line names its own topic or a topic twice: each item is a link like any
// other; following them is the reader's business.
TEST(SeeAlso, EveryItemOfALineResolvesOnItsOwn) {
    const std::vector<std::string> names = {"Orders", "Stock"};
    const std::string line = "  See also: Orders, stock, Orders, Nowhere,";
    std::vector<std::optional<std::size_t>> found;
    for (const SeeAlsoItem& item : see_also_items(line)) {
        // Column and length pick exactly the name out of the original line.
        EXPECT_EQ(line.substr(item.column, item.length), item.name);
        found.push_back(find_topic_named(names, item.name));
    }
    // "Nowhere" matches no topic, and the trailing comma adds no item.
    const std::vector<std::optional<std::size_t>> expected = {0, 1, 0, std::nullopt};
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace tipsmith
