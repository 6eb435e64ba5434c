#pragma once
// The index records at the front of HELP.DAT hold numbers as right-aligned
// decimal text of fixed width. A damaged database may hold anything there,
// so every number is read leniently and every record number is checked by
// the reader before it is used.
#include <string>
#include <string_view>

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

}  // namespace tipsmith
