/*
 * Reads and writes the fixed-width decimal fields of the HELP.DAT index records: the topic
 * entries, the two counts of record 1, and the page list that spreads topic end records over
 * records of 76 characters.
 */
#include "help_database/index_record.h"

#include <algorithm>

#include "help_database/help_dat.h"
#include "platform/tables/number_text.h"

namespace tipsmith {

namespace {

constexpr std::size_t kTopicNameWidth = 35;

}  // namespace

int index_number(std::string_view text, int pos, int len) {
    // Positions count from 1; a start past the text gives 0, and substr clips a field that runs
    // off the end, so "  12" read from 1 for 4 gives 12.
    if (pos < 1 || len <= 0 || static_cast<std::size_t>(pos) > text.size()) return 0;
    std::string_view s = text.substr(pos - 1, len);
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10 + (s[i] - '0');
    return static_cast<int>(negative ? -value : value);
}

TopicEntry read_topic_entry(std::string_view text) {
    return {index_number(text, 36, 4), index_number(text, 40, 3), index_number(text, 43, 4)};
}

std::string topic_name(std::string_view text) {
    std::string_view name = text.substr(0, std::min<std::size_t>(35, text.size()));
    std::size_t first = name.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(name.substr(first));
}

std::string topic_entry_text(std::string_view name, long heading, long number, long length,
                             std::string_view keys) {
    // The name is cut or blank-padded to exactly 35 characters, so the numbers land at characters
    // 36, 40 and 43, where read_topic_entry looks for them.
    std::string entry(name.substr(0, std::min<std::size_t>(name.size(), kTopicNameWidth)));
    entry.resize(kTopicNameWidth, ' ');
    return entry + STR(heading, 4) + STR(number, 3) + STR(length, 4) + std::string(keys);
}

long page_list_length(long NO_PAGES) {
    // With NO_PAGES 15, (15 + 2) / 19 is 0, giving one record; with 17 it is 1, giving two.
    return (NO_PAGES + 2) / 19 + 1;
}

IndexCounts read_index_counts(std::string_view first) {
    return {index_number(first, 1, 4), index_number(first, 5, 4)};
}

PageSlot page_slot(int k) {
    // Record 1 gives its first 8 characters to the two counts, leaving 17 four-character slots
    // from position 9; k 17 is then record index 1 at position 1, and k 36 is record index 2 at
    // position 1.
    if (k < 17) return {0, 9 + 4 * k};
    k -= 17;
    return {1 + static_cast<std::size_t>(k / 19), 1 + 4 * (k % 19)};
}

std::vector<std::string> page_list(long topics, const std::vector<long>& ends) {
    std::string numbers = STR(topics, 4) + STR(topics, 4);
    for (long end : ends) numbers += STR(end, 4);
    std::vector<std::string> records;
    // One record more than the full 76-character chunks, so 152 characters give three records, the
    // last of them empty.
    const std::size_t count = numbers.size() / static_cast<std::size_t>(kPageListChars) + 1;
    for (std::size_t r = 0; r < count; ++r) {
        const std::size_t from = r * static_cast<std::size_t>(kPageListChars);
        records.push_back(from < numbers.size()
                              ? numbers.substr(from, static_cast<std::size_t>(kPageListChars))
                              : "");
    }
    return records;
}

}  // namespace tipsmith
