/*
 * Runs the html verb end to end on a scratch help directory. Each Export compiles its text into
 * HELP.DAT and runs batch_html with PATH set to that directory. The tests check the exit codes (0
 * for success, 1 for a refused or failed export, 2 for an unusable command line), the names in the
 * output folder, and the markup of index.html and the topic pages. They also cover the folder's
 * .tipsmith-html marker, rewrites that replace only changed pages, a locked database, and failures
 * that leave nothing written.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "../helpdb/help_dir.h"
#include "app/html_verb.h"
#include "manual/cover_details.h"
#include "support/byte_strings.h"
#include "web/page_names.h"

namespace tipsmith {
namespace {

namespace fs = std::filesystem;
using testing::crlf;
using testing::heading;
using testing::HelpDir;
using testing::padded;

// A help directory with a compiled HELP.DAT and the verb run on it.
struct Export {
    // compile returns an empty string on success. The text gets CRLF line ends before it is
    // compiled.
    Export() { EXPECT_EQ(d.compile(crlf(kText)), ""); }

    static inline const std::vector<std::string> kText{
        heading("First"),
        "plain words",
        heading("<b>Bold</b> & \"quoted\""),
        // Columns 1-3 in attribute 0x1F, then 0x9E (blinking) for 2.
        padded("abcde", 72) + padded("", 6) + "\x1f#\x9e\"",
        heading("Last"),
    };

    // args is taken by value, so adding PATH does not touch the caller's vector. Both streams are
    // cleared, so each check sees only this run's output.
    int run(std::vector<std::string> args) {
        args.push_back("PATH=" + d.dir + "/");
        out.str("");
        err.str("");
        return batch_html(args, out, err);
    }
    // topic counts from 1. The names match kText's headings in order, so page(2) is the page of
    // the escaped-markup topic.
    std::string page(int topic) const {
        static const std::vector<std::string> names{"First", "<b>Bold</b> & \"quoted\"", "Last"};
        return web::page_names(names)[static_cast<std::size_t>(topic - 1)];
    }
    std::string html() const { return d.dir + "/html"; }
    // Sorted by byte value, so the expected lists do not depend on directory order. The
    // dot-prefixed marker comes first, and the Bold page sorts before First's.
    std::vector<std::string> files(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    HelpDir d;
    std::ostringstream out, err;
};

TEST(HtmlVerb, ExitsTwoForACommandLineItCannotUse) {
    Export e;
    // A misspelt option, an empty --output, a repeated --output, a stray word and an unknown flag.
    const std::vector<std::string> bad[] = {
        {"--outptu=x"}, {"--output="}, {"--output=a", "--output=b"}, {"stray"}, {"-f"},
    };
    for (const auto& args : bad) {
        EXPECT_EQ(e.run(args), 2) << args[0];
        EXPECT_NE(e.err.str().find("usage: tipsmith html"), std::string::npos);
        // A usage error must not create the html folder.
        EXPECT_FALSE(fs::exists(e.html())) << args[0];
    }
    EXPECT_EQ(e.run({"--help"}), 0);
    EXPECT_NE(e.out.str().find("--force"), std::string::npos);
}

TEST(HtmlVerb, WritesTheIndexAndAPagePerTopicWithTheNamesEscaped) {
    Export e;
    // The title carries '<', '>' and '&', so escaping in the title element is tested.
    ASSERT_EQ(e.run({"--title=Manual <1> & co"}), 0) << e.err.str();
    // Exactly six entries: the marker, one page per topic, the index and the style sheet.
    EXPECT_EQ(e.files(e.html()), (std::vector<std::string>{".tipsmith-html", e.page(2), e.page(1),
                                                           "index.html", e.page(3), "style.css"}));
    const std::string index = testing::read_file(e.html() + "/index.html");
    EXPECT_NE(index.find("<title>Manual &lt;1&gt; &amp; co</title>"), std::string::npos);
    // Comparing positions shows that the index lists the topics in database order.
    const std::size_t first = index.find(">First</a>");
    const std::size_t bold = index.find(">&lt;b&gt;Bold&lt;/b&gt; &amp; &quot;quoted&quot;</a>");
    const std::size_t last = index.find(">Last</a>");
    ASSERT_NE(bold, std::string::npos);
    EXPECT_LT(first, bold);
    EXPECT_LT(bold, last);
    // No raw tag from a topic name reaches the index.
    EXPECT_EQ(index.find("<b>"), std::string::npos);
    EXPECT_NE(index.find("<input type=\"search\""), std::string::npos);

    const std::string page = testing::read_file(e.html() + "/" + e.page(2));
    EXPECT_NE(page.find("<title>&lt;b&gt;Bold&lt;/b&gt; &amp; &quot;quoted&quot;</title>"),
              std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    // The coloured line: its runs as they are, the rest in the help body's 126.
    EXPECT_NE(page.find("<span class=\"a1f\">abc</span><span class=\"a9e\">de</span><span "
                        "class=\"a7e\">" +
                        std::string(67, ' ') + "</span>"),
              std::string::npos);
    // Topic 2 of 3 has both neighbours, so both the rel="prev" and the rel="next" links must be
    // present.
    EXPECT_NE(page.find("<a href=\"" + e.page(1) + "\" rel=\"prev\">"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"" + e.page(3) + "\" rel=\"next\">"), std::string::npos);
    EXPECT_NE(page.find("Help Topic   2 of   3"), std::string::npos);
}

TEST(HtmlVerb, DrawsTheWindowInThePalettesColours) {
    Export e;
    // Borders 0x1F, help title 0x4E; the help body stays 126.
    e.d.write("palette.hlp", testing::bytes({0x1F, 94, 127, 111, 0x4E, 126, 7, 26}));
    ASSERT_EQ(e.run({}), 0) << e.err.str();
    const std::string page = testing::read_file(e.html() + "/" + e.page(1));
    EXPECT_NE(page.find("<span class=\"a1f\">\u2554\u2550"), std::string::npos) << page;
    EXPECT_NE(page.find("<span class=\"a1f\">\u2551 </span><span class=\"a4e\">First "),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<span class=\"a7e\">plain words "), std::string::npos) << page;
    // The export reads the palette file but must leave its bytes as they were.
    EXPECT_EQ(testing::read_file(e.d.dir + "/palette.hlp"),
              testing::bytes({0x1F, 94, 127, 111, 0x4E, 126, 7, 26}));
}

// Entries the records do not bear out: a heading past the end, a heading
// record without the tag, counts larger than the entries there are.
TEST(HtmlVerb, WritesEveryPageOfADamagedDatabase) {
    // Records are written as they are here, without the compiler, so the index can disagree with
    // the records.
    Export e;
    testing::make_help_dat(e.d, {
                                    testing::plain("   3   4"),
                                    testing::plain(padded("One", 35) + "   5  1   1"),
                                    testing::plain(padded("Gone", 35) + "  99  2   0"),
                                    testing::plain(padded("Untagged", 35) + "   6  3   1"),
                                    testing::coloured("#$$One"),
                                    testing::coloured("#$$Untagged", "", "", 31),
                                    testing::coloured(testing::bytes({'<', 0, 1, '>'}),
                                                      testing::bytes({0x80, 0, 0, 0})),
                                });
    // Despite the damage the run succeeds, and each of the three index entries gets a page.
    ASSERT_EQ(e.run({}), 0) << e.err.str();
    const std::vector<std::string> pages = web::page_names({"One", "Gone", "Untagged"});
    for (const std::string& p : pages) EXPECT_TRUE(fs::exists(e.html() + "/" + p)) << p;
    // "One" runs on to the next tagged heading: the untagged one is a line.
    const std::string one = testing::read_file(e.html() + "/" + pages[0]);
    EXPECT_NE(one.find("#$$Untagged"), std::string::npos);
    // A NUL character shows as a blank and 0x01 as the smiley, matching the cell row rules.
    // Attribute 0x80 still gets its own class.
    EXPECT_NE(one.find("<span class=\"a80\">&lt;</span><span class=\"a00\"> \u263A&gt;"),
              std::string::npos)
        << one;
    // "Gone" names a heading at record 99, past the end, yet its page keeps the title and its
    // place as topic 2 of 3.
    const std::string gone = testing::read_file(e.html() + "/" + pages[1]);
    EXPECT_NE(gone.find("<title>Gone</title>"), std::string::npos);
    EXPECT_NE(gone.find("Help Topic   2 of   3"), std::string::npos);
}

// Recompiling replaces the database. "last" links to Last whatever its case, "Nowhere" names no
// topic and stays plain text, and "First " is matched without its trailing blank, linking the page
// to itself.
TEST(HtmlVerb, LinksTheSeeAlsoItemsThatNameATopic) {
    Export e;
    ASSERT_EQ(
        e.d.compile(crlf({heading("First"), "  See also: last, Nowhere,First ,", heading("Last")})),
        "");
    ASSERT_EQ(e.run({}), 0) << e.err.str();
    const std::vector<std::string> pages = web::page_names({"First", "Last"});
    const std::string page = testing::read_file(e.html() + "/" + pages[0]);
    EXPECT_NE(page.find("<span class=\"a7e\">  See also: </span><a href=\"" + pages[1] +
                        "\"><span class=\"a7e\">last</span></a><span class=\"a7e\">, "
                        "Nowhere,</span><a href=\"" +
                        pages[0] + "\"><span class=\"a7e\">First</span></a><span"),
              std::string::npos)
        << page;
}

TEST(HtmlVerb, TitlesTheIndexAfterTheManualsRememberedCoverUnlessGivenATitle) {
    Export e;
    // With no remembered cover and no --title, the index title is "Help".
    ASSERT_EQ(e.run({}), 0) << e.err.str();
    EXPECT_NE(testing::read_file(e.html() + "/index.html").find("<title>Help</title>"),
              std::string::npos);
    CoverDetails cover = default_cover();
    trim_cover(cover);
    cover.TITLE = "Order Entry \x9B & Co";  // code page 437: a cent sign
    remember_cover(e.d.dir + "/", cover);
    // The remembered title is code page 437 text. Byte 0x9B comes out as U+00A2 and '&' is
    // escaped.
    ASSERT_EQ(e.run({}), 0) << e.err.str();
    EXPECT_NE(testing::read_file(e.html() + "/index.html")
                  .find("<title>Order Entry \u00A2 &amp; Co</title>"),
              std::string::npos);
    // --title wins over the remembered cover.
    ASSERT_EQ(e.run({"--title=Given"}), 0) << e.err.str();
    EXPECT_NE(testing::read_file(e.html() + "/index.html").find("<title>Given</title>"),
              std::string::npos);
}

TEST(HtmlVerb, RefusesAForeignFolderUnlessForcedAndNeverTouchesItsFiles) {
    Export e;
    fs::create_directory(e.html());
    testing::write_file(e.html() + "/notes.txt", "mine");
    // A folder without the marker is refused with exit 1, and the message names --force.
    EXPECT_EQ(e.run({}), 1);
    EXPECT_NE(e.err.str().find("--force"), std::string::npos) << e.err.str();
    // Refusal writes nothing, not even the marker.
    EXPECT_EQ(e.files(e.html()), (std::vector<std::string>{"notes.txt"}));

    ASSERT_EQ(e.run({"--force"}), 0) << e.err.str();
    // --force writes the export next to the file without changing it.
    EXPECT_EQ(testing::read_file(e.html() + "/notes.txt"), "mine");
    // Once written, the folder is the export's own: no --force needed.
    EXPECT_EQ(e.run({}), 0) << e.err.str();
    EXPECT_EQ(testing::read_file(e.html() + "/notes.txt"), "mine");
}

// Inode numbers tell a file written anew from one left in place. A file added by hand that is not
// a topic page survives, and the removal of a gone topic's page is reported on out.
TEST(HtmlVerb, ASecondExportRemovesThePagesOfTopicsGoneAndKeepsUnchangedPages) {
    Export e;
    ASSERT_EQ(e.run({}), 0) << e.err.str();
    testing::write_file(e.html() + "/added-by-hand.html", "keep");
    struct stat first_before {};
    ASSERT_EQ(::stat((e.html() + "/" + e.page(1)).c_str(), &first_before), 0);

    // "Bold" goes; "Last" changes (it is now topic 2 of 2).
    ASSERT_EQ(e.d.compile(crlf({heading("First"), "plain words", heading("Last")})), "");
    ASSERT_EQ(e.run({}), 0) << e.err.str();
    EXPECT_NE(e.out.str().find("removed " + e.page(2)), std::string::npos) << e.out.str();
    const std::vector<std::string> files = e.files(e.html());
    EXPECT_EQ(files, (std::vector<std::string>{".tipsmith-html", "added-by-hand.html", e.page(1),
                                               "index.html", e.page(3), "style.css"}));
    EXPECT_NE(testing::read_file(e.html() + "/" + e.page(3)).find("Help Topic   2 of   2"),
              std::string::npos);
    // "First" reads "1 of 3" before and "1 of 2" after: replaced; the style
    // sheet is the same and was kept.
    struct stat first_after {};
    ASSERT_EQ(::stat((e.html() + "/" + e.page(1)).c_str(), &first_after), 0);
    // A new inode shows the First page was written again because its text changed.
    EXPECT_NE(first_before.st_ino, first_after.st_ino);
    struct stat css_before {
    }, css_after{};
    ASSERT_EQ(::stat((e.html() + "/style.css").c_str(), &css_before), 0);
    ASSERT_EQ(e.run({}), 0);
    ASSERT_EQ(::stat((e.html() + "/style.css").c_str(), &css_after), 0);
    // A run that changes nothing leaves style.css on the same inode, so it was not rewritten.
    EXPECT_EQ(css_before.st_ino, css_after.st_ino);
}

// flock locks belong to the open file description, so this descriptor's exclusive lock conflicts
// with the verb's own open of HELP.DAT. The run must fail with exit 1 rather than block, or the
// test would hang.
TEST(HtmlVerb, WaitsForNoOneAndWritesNothingWhileTheDatabaseIsBeingWritten) {
    Export e;
    const int fd = ::open((e.d.dir + "/HELP.DAT").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(e.run({}), 1);
    ::close(fd);
    EXPECT_NE(e.err.str().find("in use by another process"), std::string::npos) << e.err.str();
    // The lock makes the run stop before any folder is made.
    EXPECT_FALSE(fs::exists(e.html()));
}

// Each output target fails with exit 1 and its reason. The last two are the system's messages for
// ENOTDIR and ENOENT.
TEST(HtmlVerb, FailsBeforeWritingAnythingWithTheReason) {
    Export e;
    const std::string elsewhere = e.d.dir + "/elsewhere";
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, e.d.dir + "/link");
    testing::write_file(e.d.dir + "/plain-file", "x");
    struct Case {
        std::string output;
        std::string reason;
    } cases[] = {
        {e.d.dir + "/link", "is a symbolic link"},
        {e.d.dir + "/plain-file", "is a file, not a folder"},
        {e.d.dir + "/plain-file/sub", "Not a directory"},
        {e.d.dir + "/missing/sub", "No such file or directory"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(e.run({"--output=" + c.output}), 1) << c.output;
        EXPECT_NE(e.err.str().find(c.reason), std::string::npos) << e.err.str();
    }
    // The symbolic link was refused, so nothing was written through it into elsewhere.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(testing::read_file(e.d.dir + "/plain-file"), "x");

    // A database the export cannot read: no folder is made.
    testing::write_file(e.d.dir + "/HELP.DAT", "not a table");
    EXPECT_EQ(e.run({}), 1);
    EXPECT_NE(e.err.str().find("HELP.DAT"), std::string::npos) << e.err.str();
    EXPECT_FALSE(fs::exists(e.html()));
    fs::remove(e.d.dir + "/HELP.DAT");
    // With HELP.DAT gone, the run fails with a "not found" reason.
    EXPECT_EQ(e.run({}), 1);
    EXPECT_NE(e.err.str().find("not found"), std::string::npos) << e.err.str();
}

}  // namespace
}  // namespace tipsmith
