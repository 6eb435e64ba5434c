// HELP.TXT in UTF-8: the same help text written in UTF-8 and in code page
// 437 compiles to the same HELP.DAT, and the writer gives the UTF-8 text
// back as it was.
#include "helpdb/help_text_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_database/help_dat.h"
#include "help_dir.h"
#include "helpdb/compiler.h"
#include "helpdb/help_text_reader.h"
#include "helpdb/text_writer.h"
#include "platform/tables/dbf_file.h"
#include "support/byte_strings.h"

namespace tipsmith {
namespace {

using testing::coloured;
using testing::HelpDir;
using testing::make_help_dat;
using testing::padded;
using namespace std::string_literals;

// One line of a help text in both character sets: its text and hue code as
// code page 437 bytes and as UTF-8, and its print codes.
struct Line {
    std::string text;
    std::string text_utf8;
    std::string codes = "";
    std::string hue = "";
    std::string hue_utf8 = "";
};

// A line that reads the same in both (ASCII, or bytes that are no UTF-8).
Line same(const std::string& text, const std::string& codes = "") {
    return {text, text, codes, "", ""};
}

// The lines at full width, as the writer gives them: 72 + 6 + 72 columns
// counted in characters, then CR LF.
std::string cp437_form(const std::vector<Line>& lines) {
    std::string s;
    for (const Line& l : lines)
        s += padded(l.text, 72) + padded(l.codes, 6) + padded(l.hue, 72) + "\r\n";
    return s;
}
std::string utf8_form(const std::vector<Line>& lines) {
    std::string s;
    for (const Line& l : lines)
        s += l.text_utf8 + std::string(72 - l.text.size(), ' ') + padded(l.codes, 6) + l.hue_utf8 +
             std::string(72 - l.hue.size(), ' ') + "\r\n";
    return s;
}

struct TextCase {
    const char* name;
    std::vector<Line> lines;
    std::string bom;  // put before the UTF-8 form
    bool read_as_utf8;
    std::vector<long> lines_with_question_marks;
    bool representable;  // the UTF-8 form comes back from the writer byte for byte
};

std::vector<TextCase> text_cases() {
    return {
        {"plain ASCII",
         {same("#$$Plain text                         ASCII1"), same("  Nothing but ASCII."),
          same("  A page break follows.", "/")},
         "",
         false,
         {},
         true},
        {"accented Latin",
         {{"#$$Gr\x94\xE1"
           "e und Ma\xE1"
           "e                     SIZE1",
           "#$$Größe und Maße                     SIZE1"},
          {"  caf\x82 d\x82j\x85 vu, \xA5"
           "and\xA3, \xAB \xF1 \xF6 \x81",
           "  café déjà vu, Ñandú, ½ ± ÷ ü", "/"},
          {"\x80\x87\x90\x9A\x99\x8E\x8F\x92\xE1", "ÇçÉÜÖÄÅÆß", "/"}},
         "",
         true,
         {},
         true},
        {"box drawing",
         {same("#$$Boxes"),
          {"  \xC9\xCD\xCD\xCD\xBB  \xDA\xC4\xC2\xC4\xBF", "  ╔═══╗  ┌─┬─┐"},
          {"  \xBA x \xBA  \xB3 \xB3 \xB3", "  ║ x ║  │ │ │"},
          {"  \xC8\xCD\xCD\xCD\xBC  \xC0\xC4\xC1\xC4\xD9  \xB0\xB1\xB2\xDB",
           "  ╚═══╝  └─┴─┘  ░▒▓█"}},
         "",
         true,
         {},
         true},
        {"control-code glyphs in the colour columns",
         {same("#$$Arrows"),
          {"  \x10 Next page \x19 \x01\x03 \x14\x15", "  ► Next page ↓ ☺♥ ¶§", "", "\x10h", "►h"},
          {"  first five cells in 25", "  first five cells in 25", "", "\x19%~c", "↓%~c"},
          {"  a tab stays a tab", "  a tab stays a tab", "", "\t%~c", "\t%~c"},
          {"  \x1E\x1F\x7F", "  ▲▼⌂", "", "\x1E!\x1F!\x7F!~e", "▲!▼!⌂!~e"}},
         "",
         true,
         {},
         true},
        {"characters outside the code page",
         {same("#$$Prices"),
          {"  5 ? ? ?net? ?", "  5 € — “net” 😀"},
          same("  fine"),
          {"  ?", "  ǅ"}},
         "",
         true,
         {2, 4},
         false},
        {"byte-order mark",
         {{"#$$Gr\x94\xE1"
           "e",
           "#$$Größe"},
          same("  text")},
         "\xEF\xBB\xBF",
         true,
         {},
         true},
        {"byte-order mark before ASCII",
         {same("#$$Plain"), same("  text")},
         "\xEF\xBB\xBF",
         true,
         {},
         true},
        {"invalid UTF-8 is code page 437",
         {same("#$$Gr\x94\xE1"
               "e"),
          same("  \xC3\xBC is two characters here, \xE1 is \xDF")},
         "",
         false,
         {},
         true},
    };
}

// The lines that lost characters to "?" (the headings' own warnings aside).
std::vector<long> question_mark_lines(const TextReading& r) {
    std::vector<long> lines;
    for (const ReadNotice& n : r.notices)
        if (n.kind == ReadNotice::kNoCp437Form || n.kind == ReadNotice::kNotUtf8)
            lines.push_back(n.line);
    return lines;
}

TEST(HelpTextCharset, UTF8AndCodePage437CompileAlikeAndUTF8ComesBack) {
    for (const TextCase& c : text_cases()) {
        SCOPED_TRACE(c.name);
        const std::string cp = cp437_form(c.lines);
        const std::string u8 = c.bom + utf8_form(c.lines);

        HelpDir ref;
        ref.rt.settings.CHARSET = Charset::CP437;
        ASSERT_EQ(ref.compile(cp), "");

        HelpDir d;  // CHARSET=AUTO
        d.write("HELP.TXT", u8);
        TextReading reading;
        ASSERT_EQ(MAKEHELP(d.rt, {}, &reading), "");
        d.areas.close_all();
        EXPECT_EQ(d.read("HELP.DAT"), ref.read("HELP.DAT"));
        EXPECT_EQ(reading.utf8, c.read_as_utf8);
        EXPECT_EQ(question_mark_lines(reading), c.lines_with_question_marks);

        if (c.read_as_utf8) {
            HelpDir forced;
            forced.rt.settings.CHARSET = Charset::UTF8;
            ASSERT_EQ(forced.compile(u8), "");
            EXPECT_EQ(forced.read("HELP.DAT"), ref.read("HELP.DAT")) << "CHARSET=UTF8";
        }

        if (c.representable) {
            RewriteResult r = write_help_text(d.rt);
            EXPECT_TRUE(r.notices.empty());
            EXPECT_EQ(r.utf8, c.read_as_utf8);
            EXPECT_EQ(d.read("HELP.TXT"), u8);
            EXPECT_EQ(d.read("help.bak"), u8);
        }
    }
}

TEST(HelpTextCharset, TellsUTF8FromCodePage437) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},
        {"only ASCII\r\n", false},
        {"Größe", true},
        {"Gr\x94\xE1"
         "e",
         false},                                 // code page 437
        {"\xC3\xBC and a lone \xE1", false},     // one good sequence does not make it UTF-8
        {"\xC0\xAF", false},                     // overlong
        {"\xED\xA0\x80", false},                 // a surrogate
        {"\xF4\x90\x80\x80", false},             // past U+10FFFF
        {"ends in the middle \xE2\x94", false},  // cut short
        {"😀", true},
        {"é\x1a\xFF after Ctrl-Z", true},  // the text ends at Ctrl-Z
        {"\xEF\xBB\xBF", true},
    };
    for (const auto& [bytes, utf8] : cases) EXPECT_EQ(looks_like_utf8(bytes), utf8) << bytes;
}

// Lines as the compiler sees them (150 columns each) from HELP.TXT read as
// UTF-8, with the lines that lost characters.
struct ReadCase {
    std::string input;
    std::vector<std::string> lines;
    std::vector<ReadNotice> notices;
};

TEST(HelpTextReader, ReadsUTF8IntoCodePage437ColumnsByCharacter) {
    const std::vector<ReadCase> cases = {
        // The glyphs of CR, LF and Ctrl-Z are characters, not line ends.
        {"a♪b◙c→d\r\nnext",
         {"a\rb\nc\x1a"
          "d",
          "next"},
         {}},
        // A tab is one column, read from the glyph or the byte.
        {"x\ty○z", {"x\ty\tz"}, {}},
        {std::string(50, ' ') + "Größe" + std::string(17, ' ') + "/",
         {std::string(50, ' ') +
          "Gr\x94\xE1"
          "e" +
          std::string(17, ' ') + "/"},
         {}},
        {[] {
             std::string s;
             for (int i = 0; i < 160; ++i) s += "é";
             return s;
         }(),
         {std::string(150, '\x82')},
         {{1, ReadNotice::kLineCut}}},  // 150 characters kept, the rest named as cut
        {"ok\r\nbad \xFF here\r\n€ and \xC3\r\n",
         {"ok", "bad ? here", "? and ?"},
         {{2, ReadNotice::kNotUtf8}, {3, ReadNotice::kNoCp437Form}, {3, ReadNotice::kNotUtf8}}},
        {"é\r\n\x1a\xFF", {"\x82"}, {}},
        // Only a mark at the very start is skipped.
        {"\xEF\xBB\xBF"
         "a\r\n\xEF\xBB\xBF"
         "b",
         {"a", "?b"},
         {{2, ReadNotice::kNoCp437Form}}},
        {"\xEF\xBB\xBF", {}, {}},
        {"a\0é\r\n"s, {"a\x82"}, {}},
    };
    for (const ReadCase& c : cases) {
        HelpDir d;
        d.write("HELP.TXT", c.input);
        HelpTextReader reader(d.path("HELP.TXT"), Charset::UTF8);
        std::vector<std::string> got;
        std::vector<std::string_view> views;
        std::string_view line;
        while (reader.next(line)) {
            got.push_back(full_columns(line));
            views.push_back(line);
        }
        std::vector<std::string> expected;
        for (const std::string& l : c.lines) expected.push_back(padded(l, 150));
        EXPECT_EQ(got, expected) << ::testing::PrintToString(c.input);
        // Every line stays readable while the reader lives.
        for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(full_columns(views[i]), got[i]);
        ASSERT_EQ(reader.reading().notices.size(), c.notices.size()) << c.input;
        for (std::size_t i = 0; i < c.notices.size(); ++i) {
            EXPECT_EQ(reader.reading().notices[i].line, c.notices[i].line) << c.input;
            EXPECT_EQ(reader.reading().notices[i].kind, c.notices[i].kind) << c.input;
        }
    }
}

TEST(WriteHelpText, InUTF8CarriesTheCharactersACodePage437TextCannot) {
    HelpDir d;
    d.rt.settings.CHARSET = Charset::UTF8;
    const std::string text = "  \n\r\x1a\x01\xFF\t"s;
    make_help_dat(d, {coloured("#$$Odd"), coloured(text)});
    RewriteResult r = write_help_text(d.rt);
    EXPECT_TRUE(r.utf8);
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(d.read("HELP.TXT"), "#$$Odd" + std::string(144, ' ') + "\r\n  ◙♪→☺\u00A0\t" +
                                      std::string(142, ' ') + "\r\n");

    ASSERT_EQ(MAKEHELP(d.rt), "");
    d.areas.close_all();
    EXPECT_EQ(d.records("HELP.DAT").back(), coloured(text));

    // A NUL still cannot be written: it becomes a blank, named.
    make_help_dat(d, {coloured("#$$Odd"), coloured("a\0b"s)});
    r = write_help_text(d.rt);
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0].kind, LineNotice::kCharacterMoved);
}

TEST(WriteHelpText, WritesTheCharsetTheOldTextHasUnlessCharsetSaysOtherwise) {
    HelpDir d;
    const std::string cp =
        "#$$Gr\x94\xE1"
        "e";
    make_help_dat(d, {coloured(cp)});
    const std::string as_cp437 = padded(cp, 150) + "\r\n";
    const std::string as_utf8 = "#$$Größe" + std::string(142, ' ') + "\r\n";

    EXPECT_FALSE(write_help_text(d.rt).utf8);  // no old text: code page 437
    EXPECT_EQ(d.read("HELP.TXT"), as_cp437);

    d.write("HELP.TXT", "#$$Maße\r\n");
    EXPECT_TRUE(write_help_text(d.rt).utf8);
    EXPECT_EQ(d.read("HELP.TXT"), as_utf8);

    d.rt.settings.CHARSET = Charset::CP437;
    write_help_text(d.rt);
    EXPECT_EQ(d.read("HELP.TXT"), as_cp437);
    EXPECT_EQ(d.read("help.bak"), as_utf8);

    d.write("HELP.TXT", "plain\r\n");
    d.rt.settings.CHARSET = Charset::UTF8;
    write_help_text(d.rt);
    EXPECT_EQ(d.read("HELP.TXT"), as_utf8);

    // Under AUTO in a UTF-8 locale a text of plain ASCII, or none, is
    // written in UTF-8; one with bytes above 127 that are not UTF-8 keeps
    // code page 437.
    d.rt.settings.CHARSET = Charset::AUTO;
    d.rt.settings.utf8_locale = true;
    d.write("HELP.TXT", "plain\r\n");
    EXPECT_TRUE(write_help_text(d.rt).utf8);
    EXPECT_EQ(d.read("HELP.TXT"), as_utf8);
    std::filesystem::remove(d.path("HELP.TXT"));
    EXPECT_TRUE(write_help_text(d.rt).utf8);
    d.write("HELP.TXT", "caf\x82\r\n");
    EXPECT_FALSE(write_help_text(d.rt).utf8);
    EXPECT_EQ(d.read("HELP.TXT"), as_cp437);
}

TEST(HelpTextCharset, LocaleIsUTF8ByTheFirstVariableSet) {
    struct Case {
        const char* lc_all;
        const char* lc_ctype;
        const char* lang;
        bool utf8;
    };
    for (const Case c :
         {Case{nullptr, nullptr, "C.UTF-8", true}, Case{nullptr, nullptr, "de_DE.utf8", true},
          Case{nullptr, nullptr, "C", false}, Case{nullptr, nullptr, nullptr, false},
          Case{"C", nullptr, "C.UTF-8", false}, Case{"", "en_US.UTF-8", "C", true},
          Case{nullptr, "POSIX", "en_US.UTF-8", false},
          Case{"fr_FR.ISO-8859-1", nullptr, nullptr, false}}) {
        EXPECT_EQ(locale_is_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace tipsmith
