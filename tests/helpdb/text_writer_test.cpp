/*
 * Checks write_help_text, which turns the compiled HELP.DAT back into a HELP.TXT of fixed-width
 * CRLF lines. Each test fills a HelpDir, either by compiling a text or with records from
 * make_help_dat, runs the writer on d.rt, and then reads the files back. The checks cover the
 * backups the writer leaves, its progress calls, the notices for lines whose colours or characters
 * cannot be kept, the status line summary, and that a failed run leaves every file as it was.
 * Several tests compile the written text again and compare records, so the writer and the compiler
 * are checked as a round trip.
 */
#include "helpdb/text_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_database/help_dat.h"
#include "help_dir.h"
#include "helpdb/hue_code.h"
#include "platform/system_error.h"
#include "platform/tables/dbf_file.h"
#include "support/byte_strings.h"

namespace tipsmith {
namespace {

using namespace testing;

// Every line at full width, as the writer gives them back.
std::string full_width(const std::vector<std::string>& lines) {
    std::string s;
    // Every written line is 150 columns plus CRLF, so each takes 152 bytes; the offsets in the
    // notice test rely on this.
    for (const std::string& l : lines) s += padded(l, 150) + "\r\n";
    return s;
}

TEST(WriteHelpText, GivesBackAHandWrittenTextLineForLineWithTheOldOneAsBackup) {
    HelpDir d;
    // Six lines after an empty preamble, including an empty line, so r.lines counts every line
    // from the first heading on.
    std::vector<std::string> lines = {heading("First", "k1"),         "body one",        "",
                                      padded("page break", 72) + "/", heading("Second"), "last"};
    std::string original = crlf(lines);
    ASSERT_EQ(d.compile(original), "");
    // A leftover work table that must be gone after the run, as the exact file list at the end
    // shows.
    d.write("helptemp.dbf", "leftover");

    RewriteResult r = write_help_text(d.rt);
    EXPECT_EQ(r.lines, 6);
    EXPECT_TRUE(r.notices.empty());
    // HELP.TXT comes back padded to full width, while help.bak and the numbered copy keep the
    // typed original byte for byte.
    EXPECT_EQ(d.read("HELP.TXT"), full_width(lines));
    EXPECT_EQ(d.read("help.bak"), original);
    // r.kept names the numbered copy that the run made of the previous text.
    EXPECT_EQ(r.kept, d.path("HELP.TXT.~1~"));
    EXPECT_EQ(d.read("HELP.TXT.~1~"), original);
    EXPECT_EQ(d.files(),
              (std::vector<std::string>{"HELP.DAT", "HELP.TXT", "HELP.TXT.~1~", "help.bak"}));
}

// The compile turns "before" into the preamble and adds index records ahead of the heading; the
// writer starts at the first "#$$" line, so neither reaches HELP.TXT.
TEST(WriteHelpText, SkipsTheIndexAndThePreamble) {
    HelpDir d;
    ASSERT_EQ(d.compile(crlf({"before", "#$$A", "x"})), "");
    write_help_text(d.rt);
    EXPECT_EQ(d.read("HELP.TXT"), full_width({"#$$A", "x"}));
}

// The progress calls of a run: (done, total) in order.
using Calls = std::vector<std::pair<long, long>>;
// The lambda captures calls by reference, so calls must outlive the returned Progress.
Progress recording(Calls& calls) {
    return [&calls](long done, long total) { calls.emplace_back(done, total); };
}

// With no heading there is nothing to write: the text is empty and counts no lines, yet the old
// text is still backed up and progress is reported once as (0, 0).
TEST(WriteHelpText, WithoutATaggedRecordWritesAnEmptyTextAndCountsNothing) {
    HelpDir d;
    ASSERT_EQ(d.compile(crlf({"no headings", "at all"})), "");
    Calls calls;
    RewriteResult r = write_help_text(d.rt, recording(calls));
    EXPECT_EQ(r.lines, 0);
    EXPECT_EQ(d.read("HELP.TXT"), "");
    EXPECT_EQ(d.read("help.bak"), crlf({"no headings", "at all"}));
    EXPECT_EQ(calls, (Calls{{0, 0}}));
}

// Three lines give one call before the first line, one after each line, and a final (3, 3) once
// more.
TEST(WriteHelpText, ReportsEveryLineAndTheLastOnceMore) {
    HelpDir d;
    ASSERT_EQ(d.compile(crlf({"#$$A", "one", "two"})), "");
    Calls calls;
    write_help_text(d.rt, recording(calls));
    EXPECT_EQ(calls, (Calls{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 3}}));
}

TEST(WriteHelpText, WithoutAnOldTextMakesNoBackupAndKeepsAnOldOne) {
    HelpDir d;
    ASSERT_EQ(d.compile(crlf({"#$$A"})), "");
    // Deleting HELP.TXT after the compile leaves no old text, so the existing help.bak must keep
    // its contents.
    std::filesystem::remove(d.path("HELP.TXT"));
    d.write("help.bak", "older backup");
    write_help_text(d.rt);
    EXPECT_EQ(d.read("help.bak"), "older backup");
    EXPECT_EQ(d.read("HELP.TXT"), full_width({"#$$A"}));
}

TEST(WriteHelpText, KeepsTheSpellingsOfTheFilesFound) {
    HelpDir d;
    ASSERT_EQ(d.compile(crlf({"#$$A"})), "");
    // Mixed-case names on disk: the writer finds them whatever their case, writes into the
    // spellings found, and names the numbered copy after the text file's spelling.
    std::filesystem::rename(d.path("HELP.TXT"), d.path("Help.Txt"));
    d.write("HELP.BAK", "old backup");
    write_help_text(d.rt);
    EXPECT_EQ(d.files(),
              (std::vector<std::string>{"HELP.BAK", "HELP.DAT", "Help.Txt", "Help.Txt.~1~"}));
    EXPECT_EQ(d.read("HELP.BAK"), crlf({"#$$A"}));
}

TEST(WriteHelpText, ColouredLinesSurviveCompileRewriteCompileByteForByte) {
    HelpDir d;
    // Colours as the colour editor leaves them: painted runs, attributes 26
    // and 13, a line in one colour, print codes.
    std::string painted = coloured("Painted words here", bytes({31, 31, 26, 26, 13, 47, 47}));
    // Index records come ahead of the first heading; the compile of the written text reproduces
    // all six records (dat1.size() is 6).
    make_help_dat(d, {plain("   2   2   3   6"), plain(padded("One", 35) + "   3  1   1"),
                      plain(padded("Two", 35) + "   5  2   0"), coloured(heading("One", "ctx")),
                      painted.substr(0, 145) + padded("/", 6),
                      coloured(heading("Two"), std::string(72, 79))});
    // A hand-written text already exists, so the first write backs it up; the second write's
    // backup is then text1 (checked below).
    d.write("HELP.TXT", "hand-written");
    write_help_text(d.rt);
    std::string text1 = d.read("HELP.TXT");

    // Compile, write, compile again: the text and the records must both come back unchanged, which
    // proves the written form loses nothing the compile reads.
    ASSERT_EQ(d.compile(text1), "");
    std::vector<std::string> dat1 = d.records("HELP.DAT");
    write_help_text(d.rt);
    EXPECT_EQ(d.read("HELP.TXT"), text1);
    EXPECT_EQ(d.read("help.bak"), text1);
    ASSERT_EQ(d.compile(d.read("HELP.TXT")), "");
    EXPECT_EQ(d.records("HELP.DAT"), dat1);
    ASSERT_EQ(dat1.size(), 6u);
    EXPECT_EQ(dat1[3], coloured(heading("One", "ctx")));
    EXPECT_EQ(dat1[4], painted.substr(0, 145) + padded("/", 6));
    EXPECT_EQ(dat1[5], coloured(heading("Two"), std::string(72, 79)));
}

TEST(WriteHelpText, NamesTheLinesThatCannotCarryAllTheirColoursOrCharacters) {
    HelpDir d;
    std::string stripes;
    // Alternating attributes per column: 72 runs of one column each.
    for (int i = 0; i < 72; ++i) stripes += static_cast<char>(i % 2 ? 31 : 47);
    std::string thirty_six;
    // Pairs of columns: exactly 36 runs, which fits the hue code without a notice.
    for (int i = 0; i < 36; ++i) thirty_six.append(2, static_cast<char>(i % 2 ? 31 : 47));
    make_help_dat(d, {plain("   1   1   7"), plain(padded("A", 35) + "   3  1   3"),
                      coloured("#$$A"), coloured("striped", stripes), coloured("fits", thirty_six),
                      coloured("a\x1a"
                               "b\rc\nd"),
                      coloured("green", bytes({10, 10}))});
    RewriteResult r = write_help_text(d.rt);

    ASSERT_EQ(r.notices.size(), 3u);
    EXPECT_EQ(r.notices[0].line, 2);
    EXPECT_EQ(r.notices[0].kind, LineNotice::kColoursCut);
    EXPECT_EQ(r.notices[0].runs, 72);
    EXPECT_EQ(r.notices[1].line, 4);
    EXPECT_EQ(r.notices[1].kind, LineNotice::kCharacterMoved);
    EXPECT_EQ(r.notices[2].line, 5);
    EXPECT_EQ(r.notices[2].kind, LineNotice::kAttributeMoved);
    EXPECT_EQ(describe(r.notices[0]),
              "HELP.TXT line 2: 72 colour runs; only the first 36 fit the hue code, the rest "
              "of the line takes the default colour");
    EXPECT_EQ(status_summary(r), "Colours/characters lost, lines 2 4 5");

    // The file keeps its format: every line 150 columns, the cut code 72.
    std::string text = d.read("HELP.TXT");
    ASSERT_EQ(text.size(), 5u * 152);
    // The second line starts at byte 152, and its 72 text columns plus 6 print-code columns put
    // the hue code at offset 152 + 78.
    EXPECT_EQ(text.substr(152 + 78, 72), ENCRYPTHUE(stripes, 126).substr(0, 72));
    EXPECT_EQ(text.substr(3 * 152, 72), padded("a\x10"
                                               "b\x0e"
                                               "c\x08"
                                               "d",
                                               72));
    ASSERT_EQ(d.compile(text), "");
    std::vector<std::string> back = d.records("HELP.DAT");
    ASSERT_EQ(back.size(), 7u);
    // After the cut, only the first 36 runs keep their attributes; the other 36 columns take 126,
    // the default given to ENCRYPTHUE above.
    std::string kept = stripes.substr(0, 36) + std::string(36, 126);
    EXPECT_EQ(back[3], coloured("striped", kept));
    EXPECT_EQ(back[4], coloured("fits", thirty_six));
    // -118 as an unsigned byte is 138, so the green line comes back with a different attribute, as
    // its notice says.
    EXPECT_EQ(back[6], coloured("green", bytes({-118, -118})));
}

// A 37th run is cut from the hue code; when it is in DEF_ATTR the compile
// pads it back, so nothing is lost and the line is not named. A default of
// 17 would be coded as CHR(17), which reads back as 26: only the padding
// gives it back.
TEST(WriteHelpText, NamesACutLineOnlyWhenTheCutLosesColours) {
    std::string stripes;
    for (int i = 0; i < 36; ++i) stripes += static_cast<char>(i % 2 ? 31 : 47);
    // def is the default attribute for both DEF_ATTR and the heading record, named says whether
    // one notice is expected, and compiled_back is what the second compile yields.
    struct Case {
        const char* what;
        char def;
        std::string hues;
        bool named;
        std::string compiled_back;
    } cases[] = {
        {"37th run in the default", 126, stripes + std::string(36, 126), false,
         stripes + std::string(36, 126)},
        {"37th run in a default of 17", 17, stripes + std::string(36, 17), false,
         stripes + std::string(36, 17)},
        {"37th run coloured", 126, stripes + std::string(36, 100), true,
         stripes + std::string(36, 126)},
        {"38 runs, the last in the default", 126,
         stripes + std::string(30, 100) + std::string(6, 126), true,
         stripes + std::string(36, 126)},
        {"36 runs", 126, stripes.substr(0, 35) + std::string(37, 31), false,
         stripes.substr(0, 35) + std::string(37, 31)},
    };
    for (const Case& c : cases) {
        HelpDir d;
        // The compile pads a cut hue code from DEF_ATTR, so it must match the default in the
        // heading record for the padding to restore the line.
        d.set_default_attr(static_cast<std::uint8_t>(c.def));
        make_help_dat(d, {plain("   1   1   5"), plain(padded("A", 35) + "   3  1   1"),
                          coloured("#$$A", "", "", c.def), coloured("line", c.hues)});
        RewriteResult r = write_help_text(d.rt);
        EXPECT_EQ(r.notices.size(), c.named ? 1u : 0u) << c.what;
        ASSERT_EQ(d.compile(d.read("HELP.TXT")), "") << c.what;
        std::vector<std::string> back = d.records("HELP.DAT");
        ASSERT_EQ(back.size(), 4u) << c.what;
        EXPECT_EQ(back[3], coloured("line", c.compiled_back, "", c.def)) << c.what;
    }
}

TEST(WriteHelpText, StatusSummaryFitsTheStatusLine) {
    RewriteResult r;
    // Thirty four-digit line numbers cannot fit the 59 columns, so the summary must start with the
    // first numbers and end by saying there are more.
    for (long l = 1000; l < 1030; ++l) r.notices.push_back({l, LineNotice::kColoursCut, 40});
    std::string s = status_summary(r);
    EXPECT_LE(s.size(), 59u);
    EXPECT_EQ(s.rfind("Colours/characters lost, lines 1000 1001", 0), 0u) << s;
    EXPECT_NE(s.find("more"), std::string::npos) << s;
    // No notices give an empty summary.
    EXPECT_EQ(status_summary(RewriteResult{}), "");
}

TEST(WriteHelpText, AFailureChangesNoFile) {
    HelpDir d;
    // HELP.DAT is not a table, so the writer throws before touching HELP.TXT and makes no backup
    // or copy.
    d.write("HELP.DAT", "not a table");
    d.write("HELP.TXT", "the text");
    EXPECT_THROW(write_help_text(d.rt), SystemError);
    EXPECT_EQ(d.read("HELP.TXT"), "the text");
    EXPECT_EQ(d.files(), (std::vector<std::string>{"HELP.DAT", "HELP.TXT"}));
}

}  // namespace
}  // namespace tipsmith
