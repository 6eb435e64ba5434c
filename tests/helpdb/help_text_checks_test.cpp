// The compile's warnings about headings, context keys and See-also items:
// each mistake gives its line and why it matters, and a text without
// mistakes gives none.
#include "helpdb/help_text_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_dir.h"
#include "helpdb/compiler.h"
#include "helpdb/text_writer.h"

namespace tipsmith {
namespace {

using testing::HelpDir;
using testing::padded;

// A heading line: the name in its 35 columns, then the keys.
std::string h(const std::string& name, const std::string& keys) {
    // Unlike testing::heading, this ends in CR LF, so headings can be joined straight into a text.
    return "#$$" + padded(name, 35) + keys + "\r\n";
}

// Compiles the text and gives each reading notice in describe()'s words. The compile must still
// succeed, because these are warnings and not refusals. Closing the tables leaves none open for
// the next case.
std::vector<std::string> warnings(HelpDir& d, const std::string& text) {
    d.write("HELP.TXT", text);
    TextReading reading;
    EXPECT_EQ(MAKEHELP(d.rt, {}, &reading), "");
    d.areas.close_all();
    std::vector<std::string> out;
    for (const ReadNotice& n : reading.notices) out.push_back(describe(n));
    return out;
}

TEST(HelpTextChecks, EachMistakeIsNamedWithItsLineAndWhyItMatters) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> said;
    };
    // Each case pairs a text with its exact warnings in line order, counting CR LF lines from 1. A
    // key repeated or contained within one heading warns nothing. See-also names match headings
    // regardless of case ("returns" finds "Returns"), and empty items between commas are skipped.
    // A name of 42 characters keeps its first 35, "Borrowing limits for every member o", and the
    // remaining "f staff" lands in the key columns. A key inside an earlier topic's key is
    // shadowed. One inside a later topic's key works only while it stays first.
    const std::vector<Case> cases{
        {"no mistake",
         h("Loans", "LN LOAN") + "See also: returns\r\n" + h("Returns", "RT") + "body\r\n",
         {}},
        {"a key twice and a key inside a key of the same topic", h("Loans", "LN LN LN_DAYS"), {}},
        {"no context key",
         h("Loans", "LN") + "#$$Loan days\r\nbody\r\n",
         {"HELP.TXT line 2: heading \"Loan days\" has no context key (columns 39 to 72 are "
          "blank): no field of the application opens it with F1"}},
        {"a tab between name and key",
         "#$$Loan days\tLN_DAYS\r\n",
         {"HELP.TXT line 1: heading holds a tab, which counts as one column: the title shows it "
          "as a circle and the name and keys are not in their columns (4 to 38, 39 to 72); use "
          "blanks"}},
        {"a name longer than its columns",
         "#$$Borrowing limits for every member of staff\r\n",
         {"HELP.TXT line 1: topic name \"Borrowing limits for every member o\" runs past its 35 "
          "columns (4 to 38): the title is cut there and \"f staff\" is read as context keys"}},
        {"two topics with the same key",
         h("Loans", "LN LOAN") + "body\r\n" + h("Returns", "RT LN"),
         {"HELP.TXT line 3: context key \"LN\" is also on the heading at line 1: F1 on \"LN\" "
          "opens that topic, not this one"}},
        {"a key inside the key of a topic before it",
         h("Loan days", "LN_DAYS") + "body\r\n" + h("Loans", "LN"),
         {"HELP.TXT line 3: context key \"LN\" is part of the key \"LN_DAYS\" at line 1, which "
          "comes first: F1 on \"LN\" opens that topic"}},
        {"a key inside the key of a topic after it",
         h("Loans", "LN") + h("Loan days", "LN_DAYS"),
         {"HELP.TXT line 1: context key \"LN\" is part of the key \"LN_DAYS\" at line 2: F1 on "
          "\"LN\" finds this topic only while it comes first"}},
        {"text past column 72",
         h("Loans", "LN") + padded("A sentence", 72) + "that goes on\r\n",
         {"HELP.TXT line 2: text past column 72 is not shown: columns 73 to 78 are read as print "
          "codes and 79 to 150 as colour codes (a rewrite keeps them so)"}},
        {"See-also items naming no topic",
         h("Loans", "LN") + "  See also: Returns, Fines ,, Loan\r\n" + h("Returns", "RT"),
         {"HELP.TXT line 2: See also: \"Fines\" names no topic, so it is no link",
          "HELP.TXT line 2: See also: \"Loan\" names no topic, so it is no link"}},
        {"a topic line without its #",
         h("Loans", "LN") + " $$Odd                               OD\r\n",
         {"HELP.TXT line 2: \"$$\" in columns 2 and 3 starts a topic, but without \"#\" in column "
          "1 the line is no heading: write \"#$$\""}},
        {"several, in line order",
         "#$$A\r\nSee also: Z\r\n" + h("B", "K") + h("C", "K"),
         {"HELP.TXT line 1: heading \"A\" has no context key (columns 39 to 72 are blank): no "
          "field of the application opens it with F1",
          "HELP.TXT line 2: See also: \"Z\" names no topic, so it is no link",
          "HELP.TXT line 4: context key \"K\" is also on the heading at line 3: F1 on \"K\" opens "
          "that topic, not this one"}},
    };
    // A new directory for each case, so no HELP.DAT or notice carries over from one case into the
    // next.
    for (const Case& c : cases) {
        HelpDir d;
        EXPECT_EQ(warnings(d, c.text), c.said) << c.what;
    }
}

}  // namespace
}  // namespace tipsmith
