#pragma once
// The help database as the export reads it: the topics of its index in
// database order, and the lines of one topic as the viewer shows them.
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith {
class Table;
}

namespace tipsmith::web {

struct WebTopic {
    std::string name;  // code page 437: the entry's name, blanks trimmed at both ends
    long heading = 0;  // record of the heading line, as the entry gives it
    int number = 0;    // the topic number the entry stores (the window title shows it)
};

struct HelpBook {
    int NO_PAGES = 0;  // the total the window title shows
    std::vector<WebTopic> topics;
};

// The topic entries of the help table (fields TEXT, PRINTCODES), as the
// topic index reads them: entries past the end of the file are left out.
// Throws SystemError for a table without a TEXT field.
HelpBook read_help_book(Table& help);

struct TopicLines {
    // The TEXT of the heading record when it carries the heading tag (its
    // cells 4 to 37 are the window title); empty otherwise.
    std::string heading;
    // The TEXT of every line, as scrolling shows them: the records after the
    // heading record up to the next heading (by the heading tag) or the end.
    std::vector<std::string> lines;
};

TopicLines read_topic_lines(Table& help, const WebTopic& topic, std::string_view HEAD_TAG);

}  // namespace tipsmith::web
