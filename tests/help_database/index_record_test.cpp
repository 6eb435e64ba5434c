/*
 * Tests the fixed-width numbers of index records. It reads numbers the way VAL does from a 1-based
 * column, builds a topic entry and reads it back, and lays out the page list across records.
 */
#include "help_database/index_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tipsmith {
namespace {

TEST(IndexRecord, NumbersAreReadAsVALReadsThem) {
    struct Case {
        std::string text;
        int pos, len;
        int want;
    };
    // pos is 1-based and reading stops at the first non-digit after a sign, so "+5x9" gives 5.
    // Columns 0 or past the end give 0, and "1234" at column 2 for 2 characters gives 23.
    const Case cases[] = {
        {"  12  34", 1, 4, 12}, {"  12  34", 5, 4, 34}, {"  -7", 1, 4, -7}, {"+5x9", 1, 4, 5},
        {"abcd", 1, 4, 0},      {"  12", 9, 4, 0},      {"  12", 0, 4, 0},  {"1234", 2, 2, 23},
        {"", 1, 4, 0},          {"  1", 1, 4, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index_number(c.text, c.pos, c.len), c.want)
            << '"' << c.text << "\" at " << c.pos << ", " << c.len;
}

// What the compiler writes, the viewer and the capture import read back.
TEST(IndexRecord, TopicEntriesReadBackAsWritten) {
    const std::string entry = topic_entry_text("  Customers", 123, 4, 56, "CUST ORD");
    // 35 columns of name, then heading in 4, number in 3, length in 4, then the keys.
    EXPECT_EQ(entry.size(), 35u + 4 + 3 + 4 + 8);
    const TopicEntry e = read_topic_entry(entry);
    EXPECT_EQ(e.heading, 123);
    EXPECT_EQ(e.number, 4);
    EXPECT_EQ(e.length, 56);
    // The leading blanks of the name are dropped and the rest of its 35 columns kept: 9 letters
    // plus 24 blanks.
    EXPECT_EQ(topic_name(entry), "Customers" + std::string(24, ' '));
    EXPECT_EQ(entry.substr(46), "CUST ORD");
    // A name is cut at 35 characters.
    EXPECT_EQ(read_topic_entry(topic_entry_text(std::string(40, 'n'), 9, 1, 0, "")).heading, 9);
}

TEST(IndexRecord, PageListTakesItsRecordsAndSlots) {
    struct Case {
        long pages;
        long records;
    };
    // The list is 8 characters of counts plus 4 per page, cut into 76-character records, always
    // with one more record than it fills completely. For example 17 pages is 76 characters and
    // takes 2 records, the second blank, and 999 pages is 4004 characters and takes 53.
    for (const Case c : {Case{0, 1}, {16, 1}, {17, 2}, {35, 2}, {36, 3}, {999, 53}})
        EXPECT_EQ(page_list_length(c.pages), c.records) << c.pages;

    // Every number lands in the slot the capture import renumbers it in.
    for (long topics : {0L, 1L, 17L, 18L, 36L, 40L}) {
        std::vector<long> ends;
        for (long k = 0; k < topics; ++k) ends.push_back(100 + k);
        const std::vector<std::string> records = page_list(topics, ends);
        ASSERT_EQ(static_cast<long>(records.size()), page_list_length(topics)) << topics;
        const IndexCounts counts = read_index_counts(records[0]);
        // Both counts of the first record equal the number of topics given.
        EXPECT_EQ(counts.NO_PAGES, topics);
        EXPECT_EQ(counts.NO_TOPICS, topics);
        for (int k = 0; k < topics; ++k) {
            const PageSlot s = page_slot(k);
            ASSERT_LT(s.record, records.size()) << k;
            // The end 100 + k must be found at the record and column page_slot(k) gives.
            EXPECT_EQ(index_number(records[s.record], s.pos, 4), 100 + k) << topics << ":" << k;
        }
    }
}

}  // namespace
}  // namespace tipsmith
