#pragma once
// The index records at the front of HELP.DAT: the page list (records 1 to
// ST_REC: NO_PAGES and NO_TOPICS, then where each topic ends), then one
// entry per topic. They hold numbers as right-aligned decimal text of fixed
// width. A damaged database may hold anything there, so every number is
// read leniently and every record number is checked by the reader before
// it is used.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith {

// The number in characters pos to pos + len - 1 (from 1) of `text`, read as
// VAL reads it: leading blanks skipped, an optional sign, then digits up to
// the first other character; 0 when there are no digits or the characters
// lie outside the text.
int index_number(std::string_view text, int pos, int len);

// A topic entry (records ST_REC + 1 to ST_REC + NO_TOPICS).
struct TopicEntry {
    long heading = 0;  // characters 36-39: record number of the heading line
    int number = 0;    // characters 40-42: topic number
    int length = 0;    // characters 43-46: lines after the heading line
};
TopicEntry read_topic_entry(std::string_view text);

// The topic name of an entry: characters 1 to 35 without leading blanks.
std::string topic_name(std::string_view text);

// An entry as the compiler writes it: the 35 characters of `name`, the
// heading record (4 characters), the topic number (3), the length (4), then
// the context keys.
std::string topic_entry_text(std::string_view name, long heading, long number, long length,
                             std::string_view keys);

// ST_REC, the records the page list takes: INT((NO_PAGES + 2) / 19) + 1.
long page_list_length(long NO_PAGES);

// Characters 1 to 4 and 5 to 8 of record 1.
struct IndexCounts {
    int NO_PAGES = 0;
    int NO_TOPICS = 0;
};
IndexCounts read_index_counts(std::string_view first);

// Where the k-th number of the page list (from 0) stands: 17 in characters
// 9 to 76 of record 1, then 19 to a record in characters 1 to 76.
struct PageSlot {
    std::size_t record;  // from 0
    int pos;             // from 1
};
PageSlot page_slot(int k);

// The page-list records of `topics` topics whose ends (the record after
// each topic's last line) are `ends`: the counts, then the numbers, 76
// characters to a record.
std::vector<std::string> page_list(long topics, const std::vector<long>& ends);

}  // namespace tipsmith
