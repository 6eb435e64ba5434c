/*
 * Reads the help table's index and the lines of each topic. Record 1 holds the index counts, and
 * the topic entries follow the page list. A topic's lines run from its heading record up to the
 * next heading. read_help_book supplies the WebTopic values that read_topic_lines takes, and both
 * move the table's record pointer with GOTO.
 */
#include "web/help_book.h"

#include <algorithm>

#include "help_database/heading_rule.h"
#include "help_database/help_record.h"
#include "help_database/index_record.h"
#include "platform/tables/table.h"

namespace tipsmith::web {
namespace {

// Only blanks are cut, so "  Keys " gives "Keys" and a name of blanks only gives an empty string.
std::string trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

}  // namespace

HelpBook read_help_book(Table& help) {
    const HelpFields fields(help);
    fields.require_text(help);
    HelpBook book;
    if (help.LASTREC() < 1) return book;
    help.GOTO(1);
    const IndexCounts counts = read_index_counts(fields.current(help).text);
    book.NO_PAGES = counts.NO_PAGES;
    const long ST_REC = page_list_length(counts.NO_PAGES);
    // The count is clamped to LASTREC, and a negative NO_TOPICS counts as none. For example, with
    // ST_REC 3, NO_TOPICS 10 and LASTREC 8, records 4 to 8 are read.
    const long last = std::min<long>(ST_REC + std::max(counts.NO_TOPICS, 0), help.LASTREC());
    for (long rec = ST_REC + 1; rec <= last; ++rec) {
        help.GOTO(rec);
        const std::string_view text = fields.current(help).text;
        const TopicEntry entry = read_topic_entry(text);
        book.topics.push_back({trimmed(topic_name(text)), entry.heading, entry.number});
    }
    return book;
}

TopicLines read_topic_lines(Table& help, const WebTopic& topic, std::string_view HEAD_TAG) {
    const HelpFields fields(help);
    TopicLines out;
    help.GOTO(topic.heading);
    // A heading record that leaves the table at its end gives a topic with no heading and no
    // lines.
    if (help.eof()) return out;
    const std::string_view heading = fields.current(help).text;
    // An untagged heading record is not kept, but the records after it are still read as lines.
    if (is_heading(heading, HEAD_TAG)) out.heading = heading;
    for (long rec = topic.heading + 1; rec <= help.LASTREC(); ++rec) {
        help.GOTO(rec);
        const std::string_view text = fields.current(help).text;
        if (is_heading(text, HEAD_TAG)) break;
        out.lines.emplace_back(text);
    }
    return out;
}

}  // namespace tipsmith::web
