/*
 * Reads the fixed-width text of the topic entries: three numbers from set columns and the topic
 * name from the first 35 characters.
 */
#include "viewer/index_record.h"

#include <algorithm>

namespace tipsmith {

int index_number(std::string_view text, int pos, int len) {
    if (pos < 1 || len <= 0 || static_cast<std::size_t>(pos) > text.size()) return 0;
    // pos counts from 1, and substr shortens the field when it runs past the end of the text.
    std::string_view s = text.substr(pos - 1, len);
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long value = 0;
    // Digits are read up to the first other character, so "  -7a" gives -7 and a lone "+" gives 0.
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

}  // namespace tipsmith
