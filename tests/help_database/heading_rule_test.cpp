/*
 * Tests how help records and HELP.TXT lines are recognised. A record text is a heading only when
 * it starts with exactly the tag for the attribute in force: '#', the attribute, '$', the
 * attribute, '$'. has_heading_shape and begins_with_hash are looser checks on the same text.
 * is_heading_line and is_topic_line are the tests the compiler applies to lines of HELP.TXT.
 */
#include "help_database/heading_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace tipsmith {
namespace {

using namespace std::string_literals;

// Every kind of record text against the heading rule and the named
// exceptions to it, with the tag of help-body attribute 126 ("~").
TEST(HeadingRule, EveryKindOfRecordText) {
    // 126 is the byte '~', so the tag is "#~$~$".
    const std::string tag = head_tag(126);
    struct Case {
        const char* what;
        std::string text;
        std::string tag;
        bool heading;  // is_heading
        bool shaped;   // has_heading_shape
        bool hash;     // begins_with_hash
    };
    // has_heading_shape only needs '#', any byte, '$', any byte, '$' in the first five bytes. So
    // another palette's tag, or a cell repainted in another attribute, has the shape but is not a
    // heading. An empty or three-byte tag matches nothing, even where the text starts with it.
    const Case cases[] = {
        {"heading with the tag in force", "#~$~$ Topic"s, tag, true, true, true},
        {"the tag alone", "#~$~$"s, tag, true, true, true},
        {"tag of another palette", "#\x1f$\x1f$ Topic"s, tag, false, true, true},
        {"help body blinking", "#\xfe$\xfe$ Topic"s, tag, false, true, true},
        {"first cell repainted", "#\x1f$~$"s, tag, false, true, true},
        {"second cell repainted", "#~$\x1f$"s, tag, false, true, true},
        {"fifth byte not $", "#~$~x"s, tag, false, false, true},
        {"plain heading line of an index", "#$$ Topic"s, tag, false, false, true},
        {"# alone", "#"s, tag, false, false, true},
        {"body line opening with #", "#~ ~n~o~t~e"s, tag, false, false, true},
        {"short of the tag by one byte", "#~$~"s, tag, false, false, true},
        {"empty", ""s, tag, false, false, false},
        {"tag past the first byte", " #~$~$"s, tag, false, false, false},
        {"blank then $$", " ~$~$"s, tag, false, false, false},
        {"zero attribute, tag of attribute 0", "#\0$\0$ Topic"s, head_tag(0), true, true, true},
        {"zero attribute, tag in force 126", "#\0$\0$"s, tag, false, true, true},
        {"zero bytes only", "\0\0\0\0\0"s, head_tag(0), false, false, false},
        {"no palette loaded: empty tag", "#~$~$"s, ""s, false, true, true},
        {"a tag of the wrong length", "#~$~$"s, "#~$"s, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_heading(c.text, c.tag), c.heading) << c.what;
        EXPECT_EQ(has_heading_shape(c.text), c.shaped) << c.what;
        EXPECT_EQ(begins_with_hash(c.text), c.hash) << c.what;
    }
}

TEST(HeadingRule, TagOfAPaletteIsHashAttributeDollarAttributeDollar) {
    EXPECT_EQ(head_tag(126), "#~$~$");
    EXPECT_EQ(head_tag(0), "#\0$\0$"s);
    EXPECT_EQ(head_tag(254), "#\xfe$\xfe$");
    // tagged_attribute reads the attribute back out of a tag: 31 gives '\x1f'.
    EXPECT_EQ(tagged_attribute(head_tag(31)), '\x1f');
    EXPECT_TRUE(is_heading(head_tag(200) + "Name", head_tag(200)));
}

// Lines of HELP.TXT: the compiler starts cell strings at "#$$" and counts
// topics at "$$" in columns 2 and 3.
TEST(HeadingRule, HelpTextLines) {
    struct Case {
        std::string line;
        bool heading_line;
        bool topic_line;
    };
    // is_heading_line needs "#$$" at the start. is_topic_line only needs '$' at indexes 1 and 2,
    // so " $$No tag" is a topic line but not a heading line, and "##$$" is neither.
    const Case cases[] = {
        {"#$$Topic", true, true}, {"#$$", true, true},    {" $$No tag", false, true},
        {"x$$", false, true},     {"#$", false, false},   {"$$", false, false},
        {"", false, false},       {"#$ $", false, false}, {"##$$", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_heading_line(c.line), c.heading_line) << '"' << c.line << '"';
        EXPECT_EQ(is_topic_line(c.line), c.topic_line) << '"' << c.line << '"';
    }
}

}  // namespace
}  // namespace tipsmith
