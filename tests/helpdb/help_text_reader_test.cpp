/*
 * Checks that HelpTextReader splits HELP.TXT into lines exactly as the table layer's fixed-width
 * text import does. Every line is compared as 150 padded columns, and the reader must also count
 * the lines it gave.
 */
#include "helpdb/help_text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_dir.h"
#include "platform/tables/work_areas.h"

namespace tipsmith {
namespace {

using testing::HelpDir;
using namespace std::string_literals;

// full_columns widens each view to 150 columns, so it compares with a 72 + 6 + 72 import record.
std::vector<std::string> read_all(const std::string& path) {
    HelpTextReader reader(path);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) lines.push_back(full_columns(line));
    return lines;
}

// The same bytes through the table layer's fixed-width import into a
// 72/6/72 table: the compiler must see HELP.TXT exactly as that import does.
std::vector<std::string> imported(HelpDir& d, const std::string& path) {
    // Uses a free work area and closes everything afterwards, so the import table does not stay
    // open in the directory.
    d.areas.select_free();
    d.areas.create(d.path("import.dbf"),
                   {{"TEXT", 'C', 72, 0}, {"PRINTCODES", 'C', 6, 0}, {"HUE", 'C', 72, 0}});
    Table& t = d.areas.current();
    t.append_from_text(path);
    std::vector<std::string> lines;
    // substr(1) drops the deletion flag and leaves 72 + 6 + 72 = 150 columns.
    for (t.GO_TOP(); !t.eof(); t.SKIP()) lines.push_back(t.record().substr(1));
    d.areas.close_all();
    return lines;
}

TEST(HelpTextReader, SplitsLinesAsTheTextImportDoes) {
    // The inputs mix CR, LF, lone CR, LF CR, NULs, Ctrl-Z, lines over 150 columns and a last line
    // without an end. The expected split is whatever the import yields.
    const std::vector<std::string> inputs = {
        ""s,
        "one\r\ntwo\r\n"s,
        "one\ntwo\n"s,
        "one\r\rtwo"s,
        "one\n\rtwo\r\n\r\n"s,
        "a\r\0\nb\0c\r\n"s,
        "\x1a"s,
        "x\r\n\x1ay\r\n"s,
        "ab\x1a"
        "cd\r\n"s,
        "\0\0\r\n\0"s,
        std::string(200, 'w') + "\r\n" + std::string(149, 'v') + "\n",
        "tab\there\r\n"s,
        "last line"s,
        "a\r\0\x1a"s,
        "\r\0\0x\n\0\0\n"s,
        "a\r\n\nb"s,
        "mid\0dle\0\r\n"s,
        std::string(100, 'p') + std::string(1, '\0') + std::string(100, 'q') + "\r\n",
    };
    for (const std::string& input : inputs) {
        HelpDir d;
        d.write("HELP.TXT", input);
        std::vector<std::string> got = read_all(d.path("HELP.TXT"));
        for (const std::string& l : got) ASSERT_EQ(l.size(), 150u);
        EXPECT_EQ(got, imported(d, d.path("HELP.TXT"))) << ::testing::PrintToString(input);
    }
}

TEST(HelpTextReader, CountsLines) {
    HelpDir d;
    d.write("HELP.TXT", "a\nb\nc");
    HelpTextReader reader(d.path("HELP.TXT"));
    std::string_view line;
    while (reader.next(line)) {
    }
    // "a\nb\nc" gives three lines, and the last is counted though it has no line end.
    EXPECT_EQ(reader.line_number(), 3);
}

}  // namespace
}  // namespace tipsmith
