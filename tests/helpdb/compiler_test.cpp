/*
 * Tests MAKEHELP, which compiles HELP.TXT into the HELP.DAT table. The output is a page list of
 * counts and topic end records, one index entry per topic, then every text line, either plain or
 * coloured as cells from its hue codes. HelpDir provides a temporary directory with a runtime. Its
 * compile() runs the compiler, and records() reads back each record's bytes. The tests cover the
 * record layout, the exact header bytes, colouring, the files left behind, the 999-topic and
 * 9999-record limits, error routing, and record-for-record agreement with the work-table compiler
 * in testing::work_table_makehelp.
 */
#include "helpdb/compiler.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "help_database/help_dat.h"
#include "help_dir.h"
#include "platform/system_error.h"
#include "platform/tables/number_text.h"
#include "support/byte_strings.h"
#include "work_table_makehelp.h"

namespace tipsmith {
namespace {

using testing::bytes;
using testing::coloured;
using testing::crlf;
using testing::heading;
using testing::HelpDir;
using testing::padded;
using testing::plain;
using namespace std::string_literals;

// Compiles `text` as HELP.TXT and gives the records of HELP.DAT.
std::vector<std::string> compile(HelpDir& d, const std::string& text) {
    // An empty message means the text compiled.
    EXPECT_EQ(d.compile(text), "");
    return d.records("HELP.DAT");
}

struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> records;
};

const std::string kTwoTopics = crlf(
    {heading("First topic", "key1 key2"), "Line one", "Line two", heading("Second topic"), "Body"});
// Record 1 has 2 topics and 2 pages, then each topic's end: the record just past its last line.
// First topic fills records 4 to 6, so its end is 7; Second fills 7 and 8, so its end is 9. Each
// entry holds the heading record, topic number and body line count.
const std::vector<std::string> kTwoTopicRecords = {
    plain("   2   2   7   9"),
    plain(padded("First topic", 35) + "   4  1   2key1 key2"),
    plain(padded("Second topic", 35) + "   7  2   1"),
    coloured(heading("First topic", "key1 key2")),
    coloured("Line one"),
    coloured("Line two"),
    coloured(heading("Second topic")),
    coloured("Body"),
};

// Drops every CR, leaving LF-only line ends.
std::string unix_ends(std::string s) {
    std::string out;
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

TEST(Makehelp, BuildsIndexPreambleAndLinesAsTheLayoutSays) {
    const std::string keys34 = "abcdefghij klmnopqrst uvwxyz 12345";
    // Lines before the first '#' heading stay plain and belong to no topic's length, while " $$"
    // and "X$$" lines still open topics. Text past a ctrl-z is ignored. The index entry of a topic
    // named "#$$..." is itself stored coloured.
    const std::vector<Case> cases = {
        {"two topics", kTwoTopics, kTwoTopicRecords},
        {"unix line ends", unix_ends(kTwoTopics), kTwoTopicRecords},
        {"empty text", "", {plain("   0   0")}},
        {"no heading", crlf({"abc", "def"}), {plain("   0   0"), plain("abc"), plain("def")}},
        {"preamble lines",
         crlf({"pre 1", "pre 2", "#$$T", "x"}),
         {plain("   1   1   7"), plain(padded("T", 35) + "   5  1   1"), plain("pre 1"),
          plain("pre 2"), coloured("#$$T"), coloured("x")}},
        {"last topic empty",
         crlf({"#$$A", "x", "#$$B"}),
         {plain("   2   2   6   7"), plain(padded("A", 35) + "   4  1   1"),
          plain(padded("B", 35) + "   6  2   0"), coloured("#$$A"), coloured("x"),
          coloured("#$$B")}},
        {"blank column 1 before the first heading",
         crlf({" $$Pre", "q", "#$$A"}),
         {plain("   2   2   6   7"), plain(padded("Pre", 35) + "   4  1   1"),
          plain(padded("A", 35) + "   6  2   0"), plain(" $$Pre"), plain("q"), coloured("#$$A")}},
        {"any column 1 ends a topic",
         crlf({"#$$A", "X$$B", "z"}),
         {plain("   2   2   5   7"), plain(padded("A", 35) + "   4  1   0"),
          plain(padded("B", 35) + "   5  2   1"), coloured("#$$A"), coloured("X$$B"),
          coloured("z")}},
        {"ctrl-z inside a line ends the text after it",
         "#$$A\r\nab\x1a"
         "cd\r\nmore\r\n",
         {plain("   1   1   5"), plain(padded("A", 35) + "   3  1   1"), coloured("#$$A"),
          coloured("ab")}},
        {"ctrl-z first in a line gives no line",
         "#$$A\r\n\x1amore\r\n",
         {plain("   1   1   4"), plain(padded("A", 35) + "   3  1   0"), coloured("#$$A")}},
        {"last line without a line end",
         "#$$A\r\nend",
         {plain("   1   1   5"), plain(padded("A", 35) + "   3  1   1"), coloured("#$$A"),
          coloured("end")}},
        {"context keys of 34 characters kept whole",
         crlf({heading("T", keys34)}),
         {plain("   1   1   4"), plain(padded("T", 35) + "   3  1   0" + keys34),
          coloured(heading("T", keys34))}},
        {"a tab is one column",
         crlf({"#$$A", "\t" + std::string(71, 'y') + "/"}),
         {plain("   1   1   5"), plain(padded("A", 35) + "   3  1   1"), coloured("#$$A"),
          coloured("\t" + std::string(71, 'y'), "", "/")}},
        {"print codes and hue code",
         crlf({"#$$A", padded("red", 72) + padded("/ x", 6) + bytes({31, '$'})}),
         {plain("   1   1   5"), plain(padded("A", 35) + "   3  1   1"), coloured("#$$A"),
          coloured("red", bytes({31, 31, 31, 31}), "/ x")}},
        {"columns past 150 are dropped",
         crlf({"#$$A", padded("t", 78) + bytes({31, 'h'}) + std::string(70, ' ') + "EXTRA" +
                           bytes({47, '!'})}),
         {plain("   1   1   5"), plain(padded("A", 35) + "   3  1   1"), coloured("#$$A"),
          coloured("t", std::string(72, 31))}},
        {"NUL and stray LF after CR are skipped",
         "#$$A\r\0\nx\0y\r\n"s,
         {plain("   1   1   5"), plain(padded("A", 35) + "   3  1   1"), coloured("#$$A"),
          coloured("xy")}},
        {"a topic name that begins with #$$ turns the index into cells from its entry",
         crlf({"#$$#$$odd", "x"}),
         {plain("   1   1   5"), coloured(padded("#$$odd", 35) + "   3  1   1"),
          coloured("#$$#$$odd"), coloured("x")}},
    };
    for (const Case& c : cases) {
        // A fresh directory per case keeps one case's files out of the next.
        HelpDir d;
        std::vector<std::string> got = compile(d, c.text);
        // Stops the case before comparing records by index beyond what was read.
        ASSERT_EQ(got.size(), c.records.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.records[i]) << c.what << ", record " << i + 1;
    }
}

// n headings with no body lines, each ending in CRLF.
std::string topics_text(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "#$$Topic " + std::to_string(i) + "\r\n";
    return s;
}

TEST(Makehelp, SixteenTopicsFitOnePageListRecordAndSeventeenUseTwo) {
    struct PageCase {
        int topics;
        int st_rec;
    };
    for (PageCase pc :
         {PageCase{16, 1}, PageCase{17, 2}, PageCase{18, 2}, PageCase{55, 4}, PageCase{56, 4}}) {
        HelpDir d;
        std::vector<std::string> got = compile(d, topics_text(pc.topics));
        // For example 17 topics take 2 page records and 17 entries, so the first heading is record
        // 20 = 2 + 17 + 1.
        const int first_line = pc.st_rec + pc.topics + 1;
        // STR right-aligns a number in 4 columns, as in "  17".
        std::string pg = STR(pc.topics, 4) + STR(pc.topics, 4);
        for (int t = 1; t <= pc.topics; ++t) pg += STR(first_line + t, 4);
        ASSERT_EQ(got.size(), static_cast<std::size_t>(first_line - 1 + pc.topics));
        for (int r = 0; r < pc.st_rec; ++r) {
            // The list is cut into 76-character records; a record past its end holds blank text.
            std::string part = r * 76 < static_cast<int>(pg.size()) ? pg.substr(r * 76, 76) : "";
            EXPECT_EQ(got[r], plain(part)) << pc.topics << " topics, record " << r + 1;
        }
        // Entry 1 points at the first heading, topic number 1, with 0 body lines.
        EXPECT_EQ(got[pc.st_rec], plain(padded("Topic 1", 35) + STR(first_line, 4) + "  1   0"))
            << pc.topics;
        EXPECT_EQ(got[first_line - 1], coloured("#$$Topic 1")) << pc.topics;
    }
}

TEST(Makehelp, WritesTheHeaderToTheByte) {
    HelpDir d;
    compile(d, kTwoTopics);
    std::string file = d.read("HELP.DAT");
    // 98 header bytes (32 plus 32 per field plus 2), 8 records of 151 bytes (flag, 144 and 6), and
    // one end byte.
    ASSERT_EQ(file.size(), 98u + 8 * 151 + 1);

    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    // dBASE header: version 3, last update as years since 1900, month and day, a 4-byte record
    // count of 8, header length 98 and record length 151, both little-endian.
    std::string want = bytes({3, tm.tm_year, tm.tm_mon + 1, tm.tm_mday, 8, 0, 0, 0, 98, 0, 151, 0});
    want += std::string(20, '\0');
    want += std::string("TEXT") + std::string(7, '\0') + "C" + std::string(4, '\0') +
            bytes({144, 0}) + std::string(14, '\0');
    want += std::string("PRINTCODES") + std::string(1, '\0') + "C" + std::string(4, '\0') +
            bytes({6, 0}) + std::string(14, '\0');
    want += bytes({0, 0});  // built guarded: the terminator is the guard byte 0
    EXPECT_EQ(file.substr(0, 98), want);
    // The file ends with the 0x1A end-of-file byte.
    EXPECT_EQ(file.back(), '\x1a');
}

TEST(Makehelp, ColoursLinesFromTheirHueCodesWithTheDefaultInForce) {
    HelpDir d;
    d.set_default_attr(31);
    std::vector<std::string> got =
        compile(d, crlf({"#$$A", padded("x", 78) + bytes({17, '"', 119, '!', 126, '!'})}));
    ASSERT_EQ(got.size(), 4u);
    // A line without hue codes takes the default attribute 31.
    EXPECT_EQ(got[2], coloured("#$$A", "", "", 31));
    EXPECT_EQ(got[3], coloured("x", bytes({26, 26, 13, 126}), "", 31));
}

// A help line's cells end before a zero byte, as PUSHATTR's do: with the
// help-body attribute 0, a line without a hue code keeps its first
// character only; a hue code colours the cells up to where it gives 0.
TEST(Makehelp, AHelpLineEndsBeforeAZeroAttribute) {
    HelpDir d;
    d.set_default_attr(0);
    std::vector<std::string> got =
        compile(d, crlf({"#$$A", "plain", padded("coloured", 78) + bytes({31, '#'})}));
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[2], plain("#"));
    EXPECT_EQ(got[3], plain("p"));
    // The stored cells alternate character and attribute. "plain" keeps only "p" because its first
    // attribute is 0, and the coloured line stops where the hue code gives 0.
    EXPECT_EQ(got[4], plain(std::string("c\x1Fo\x1Fl\x1Fo")));
}

TEST(Makehelp, LeavesHelpDatOpenAsHelpAndErasesTheScratchTables) {
    HelpDir d;
    // The scratch tables are erased whatever the case of their names.
    for (const char* name : {"helptmp1.dbf", "HELPTMP2.DBF", "helptemp.dbf", "helpshel.dbf"})
        d.write(name, "leftover");
    d.write("HELP.TXT", kTwoTopics);
    ASSERT_EQ(MAKEHELP(d.rt), "");
    ASSERT_NE(d.areas.SELECT("HELP"), 0);
    // The table open as HELP holds the same 8 records as kTwoTopicRecords.
    EXPECT_EQ(d.areas.table("HELP")->LASTREC(), 8);
    d.areas.close_all();
    // Only the database and the text remain; every leftover scratch table is gone.
    EXPECT_EQ(d.files(), (std::vector<std::string>{"HELP.DAT", "HELP.TXT"}));
}

TEST(Makehelp, ReplacesAnExistingDatabaseInTheSpellingFound) {
    HelpDir d;
    // The existing database is found in mixed case and the text in lower case; both spellings are
    // kept.
    d.write("Help.Dat", "old");
    d.write("help.txt", crlf({"#$$A"}));
    std::string kept;
    ASSERT_EQ(MAKEHELP(d.rt, {}, nullptr, &kept), "");
    d.areas.close_all();
    // The old file is renamed with a ".~1~" suffix, and its path is reported through the fourth
    // argument.
    EXPECT_EQ(d.files(), (std::vector<std::string>{"Help.Dat", "Help.Dat.~1~", "help.txt"}));
    EXPECT_EQ(kept, d.path("Help.Dat.~1~"));
    EXPECT_EQ(d.read("Help.Dat.~1~"), "old");
    // A lone "#$$A" gives 3 records: counts, entry and heading line.
    EXPECT_EQ(d.records("Help.Dat").size(), 3u);
}

TEST(Makehelp, RefusesTextsThatDoNotFitTheIndexAndChangesNothing) {
    struct Limit {
        const char* what;
        std::string text;
        std::string message;
    };
    std::string many_topics = topics_text(1000);
    std::string long_text(10000 * 3, 'x');
    // Every third character starts a CRLF, giving 10000 lines of "x".
    for (std::size_t i = 1; i < long_text.size(); i += 3)
        long_text[i] = '\r', long_text[i + 1] = '\n';
    // 9999 records with one topic: the page list would need record 10000.
    std::string full = "#$$A\r\n";
    // One heading plus 9996 lines is 9997 lines. With the page record and the entry that makes
    // 9999 records, so the topic's end would be 10000, which is past four digits.
    for (int i = 0; i < 9999 - 2 - 1; ++i) full += "x\r\n";
    const std::vector<Limit> cases = {
        {"1000 topics", many_topics, "Over 999 topics: topic 1000 is HELP.TXT line 1000"},
        {"10000 lines without topics", long_text,
         "Record numbers over 9999 from HELP.TXT line 9999"},
        {"9999 records with a topic", full, "Record numbers over 9999 from HELP.TXT line 9997"},
    };
    for (const Limit& c : cases) {
        HelpDir d;
        d.write("HELP.DAT", "previous database");
        d.write("helptemp.dbf", "leftover");
        d.write("HELP.TXT", c.text);
        std::string why = MAKEHELP(d.rt);
        EXPECT_EQ(why, c.message) << c.what;
        // The message is at most 59 characters.
        EXPECT_LE(why.size(), 59u) << c.what;
        // A refusal leaves the previous database and even the leftover scratch table untouched.
        EXPECT_EQ(d.read("HELP.DAT"), "previous database") << c.what;
        EXPECT_EQ(d.files(), (std::vector<std::string>{"HELP.DAT", "HELP.TXT", "helptemp.dbf"}))
            << c.what;
    }
}

TEST(Makehelp, CompilesUpToTheLimits) {
    struct Fits {
        const char* what;
        std::string text;
        long records;
    };
    std::string lines_only;
    // 9998 lines plus the counts record make 9999 records, the most allowed.
    for (int i = 0; i < 9998; ++i) lines_only += "x\r\n";
    std::string with_topic = "#$$A\r\n";
    // 9996 lines plus 2 records make 9998; the topic's end, 9999, still fits.
    for (int i = 0; i < 9998 - 2 - 1; ++i) with_topic += "x\r\n";
    const std::vector<Fits> cases = {
        {"999 topics", topics_text(999), 53 + 999 + 999},
        {"9999 records without topics", lines_only, 9999},
        {"9998 records with a topic", with_topic, 9998},
    };
    for (const Fits& c : cases) {
        HelpDir d;
        std::vector<std::string> got = compile(d, c.text);
        EXPECT_EQ(static_cast<long>(got.size()), c.records) << c.what;
    }
}

TEST(Makehelp, AnUnreadableTextIsAnErrorAndNoDatabase) {
    HelpDir d;
    d.write("HELP.DAT", "previous database");
    // Here the missing text throws instead of returning a message.
    EXPECT_THROW(MAKEHELP(d.rt), SystemError) << "missing HELP.TXT";
    // A directory in place of HELP.TXT must give an error whose d1 names the file.
    std::filesystem::create_directory(d.path("HELP.TXT"));
    try {
        MAKEHELP(d.rt);
        ADD_FAILURE() << "a directory read as HELP.TXT";
    } catch (const SystemError& e) {
        EXPECT_NE(e.d1.find("HELP.TXT"), std::string::npos) << e.d1;
    }
    EXPECT_EQ(d.read("HELP.DAT"), "previous database");
}

TEST(Makehelp, ErrorsGoThroughTheHandlersWhenCalledGuarded) {
    struct Recorder : ErrorRouter {
        // Records the class of each error routed to it; the test then expects guarded to return
        // false.
        bool handle(const SystemError& e) override {
            seen.push_back(e.cls);
            return false;
        }
        std::vector<ErrorClass> seen;
    } router;
    HelpDir d;
    d.rt.errors = &router;
    std::string why = "not run";
    EXPECT_FALSE(d.rt.guarded([&] { why = MAKEHELP(d.rt); }));
    // The missing HELP.TXT is routed exactly once as an Open error, and no database is created.
    EXPECT_EQ(router.seen, std::vector<ErrorClass>{ErrorClass::Open});
    EXPECT_FALSE(d.exists("HELP.DAT"));
}

// The direct path against the compiler done step by step through its work
// tables: the same records and the same files left behind.
TEST(Makehelp, MatchesTheWorkTableCompilerRecordForRecord) {
    // Covers a preamble, a blank column-one topic, a keyed heading, print and hue codes, an "X$$"
    // heading and a "#$$#$$" name.
    std::string mixed =
        crlf({"pre", " $$Blank column one", heading("T1", "a b c"),
              padded("red", 72) + padded("/", 6) + bytes({31, '%', 17, '"', 119, '!'}), "X$$Other",
              "#$$#$$odd"});
    std::string big;
    for (int t = 1; t <= 40; ++t) {
        big += heading("Topic " + std::to_string(t), "k" + std::to_string(t)) + "\r\n";
        // Each topic has t % 5 body lines, from 0 to 4, whose hue bytes vary with l.
        for (int l = 0; l < t % 5; ++l)
            big += padded("line " + std::to_string(l), 72) + "      " +
                   bytes({47 + l, static_cast<char>(33 + l), 26, '#'}) + "\r\n";
    }
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"two topics", kTwoTopics},
        {"unix line ends", unix_ends(kTwoTopics)},
        {"empty", ""},
        {"no heading", crlf({"abc", "def"})},
        {"mixed markup", mixed},
        {"forty topics", big},
        {"ctrl-z",
         "#$$A\r\nab\x1a"
         "cd\r\n"},
    };
    for (const auto& [what, text] : texts) {
        HelpDir direct, stepwise;
        direct.write("HELP.TXT", text);
        stepwise.write("HELP.TXT", text);
        ASSERT_EQ(MAKEHELP(direct.rt), "") << what;
        // Both compilers must leave HELP as the selected work area.
        EXPECT_EQ(direct.areas.SELECT(), direct.areas.SELECT("HELP")) << what;
        direct.areas.close_all();
        testing::work_table_makehelp(stepwise.rt);
        EXPECT_EQ(stepwise.areas.SELECT(), stepwise.areas.SELECT("HELP")) << what;
        stepwise.areas.close_all();
        EXPECT_EQ(direct.records("HELP.DAT"), stepwise.records("HELP.DAT")) << what;
        // The work-table compiler leaves the database open; MAKEHELP builds it guarded.
        std::string guarded = stepwise.read("HELP.DAT").substr(0, 98);
        // Byte 96 is the header terminator, which the work-table build leaves open, so it is set
        // to the guard 0 before the headers are compared.
        guarded[96] = '\0';
        EXPECT_EQ(direct.read("HELP.DAT").substr(0, 98), guarded) << what;
        EXPECT_EQ(direct.files(), stepwise.files()) << what;
    }
}

}  // namespace
}  // namespace tipsmith
