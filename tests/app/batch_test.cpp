#include "app/batch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "../helpdb/help_dir.h"
#include "support/byte_strings.h"

namespace tipsmith {
namespace {

using testing::bytes;
using testing::coloured;
using testing::HelpDir;
using testing::padded;
using testing::plain;

std::string topics_text(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s +=
            padded("#$$Topic " + std::to_string(i), 38) + "k" + std::to_string(i) + ".\r\nline\r\n";
    return s;
}

struct Batch {
    explicit Batch(HelpDir& d) : path_option("PATH=" + d.dir + "/") {}
    int compile(bool terminal = false) {
        err.str("");
        return batch_compile({path_option}, err, terminal);
    }
    int rewrite(bool terminal = false) {
        err.str("");
        return batch_rewrite({path_option}, err, terminal);
    }
    std::string path_option;
    std::ostringstream err;
};

TEST(BatchCompile, CompilesGuardsAndSaysNothingWhenAllIsWell) {
    HelpDir d;
    Batch b(d);
    d.write("help.txt", padded("#$$One", 38) + "one\r\nbody\r\n");
    EXPECT_EQ(b.compile(), 0);
    EXPECT_EQ(b.err.str(), "");
    std::string dat = d.read("HELP.DAT");
    ASSERT_GT(dat.size(), 98u);
    EXPECT_EQ(dat[96], '\0') << "guarded";
    EXPECT_EQ(d.records("HELP.DAT"),
              (std::vector<std::string>{plain("   1   1   5"),
                                        plain(padded("One", 35) + "   3  1   1one"),
                                        coloured(padded("#$$One", 38) + "one"), coloured("body")}));
    EXPECT_EQ(d.files(),
              (std::vector<std::string>{"HELP.DAT", "help.txt", "helpsync.hlp", "palette.hlp"}));
}

TEST(BatchCompile, TakesTheDefaultAttributeFromThePalette) {
    HelpDir d;
    Batch b(d);
    d.write("palette.hlp", bytes({113, 94, 127, 111, 63, 31, 7, 26}));
    d.write("HELP.TXT", "#$$One\r\n");
    EXPECT_EQ(b.compile(), 0);
    EXPECT_EQ(d.records("HELP.DAT")[2], coloured("#$$One", "", "", 31));
}

// Option 3 reloads the palette after compiling; its re-tagging pass turns the
// attribute of a coloured first heading into the default throughout, and the
// verb must leave the database the menu leaves.
TEST(BatchCompile, LeavesTheDatabaseReTaggedAsOptionThreeDoes) {
    const std::string hue31 = padded("", 6) + "\x1fh";
    const std::string hue31_5 = padded("", 6) + "\x1f%";
    struct Case {
        std::string text;
        std::vector<std::string> lines;  // the help-line records expected
    } cases[] = {
        {padded("#$$One", 72) + hue31 + "\r\nbody\r\n", {coloured("#$$One"), coloured("body")}},
        {padded("#$$One", 72) + hue31_5 + "\r\n" + padded("part", 72) + hue31_5 + "\r\n",
         {coloured("#$$One"), coloured("part")}},
        {"#$$One\r\n" + padded("x", 72) + hue31 + "\r\n",
         {coloured("#$$One"), coloured("x", std::string(72, '\x1f'))}},
    };
    for (const Case& c : cases) {
        HelpDir d;
        Batch b(d);
        d.write("HELP.TXT", c.text);
        ASSERT_EQ(b.compile(), 0) << b.err.str();
        std::string dat = d.read("HELP.DAT");
        ASSERT_GT(dat.size(), 98u);
        EXPECT_EQ(dat[96], '\0') << "still guarded: " << c.text;
        std::vector<std::string> records = d.records("HELP.DAT");
        EXPECT_EQ(std::vector<std::string>(records.begin() + 2, records.end()), c.lines) << c.text;
    }
}

TEST(BatchCompile, ShowsProgressOnlyOnATerminal) {
    HelpDir d;
    Batch b(d);
    d.write("HELP.TXT", topics_text(300));
    EXPECT_EQ(b.compile(true), 0);
    EXPECT_NE(b.err.str().find("Creating HELP.DAT record 916 of 916\n"), std::string::npos)
        << b.err.str();
    EXPECT_EQ(b.compile(false), 0);
    EXPECT_EQ(b.err.str(), "tipsmith: Kept the previous HELP.DAT as HELP.DAT.~1~\n");
}

TEST(BatchCompile, FailuresExitNonZeroAndLeaveHelpDatAlone) {
    struct Case {
        const char* what;
        std::function<void(HelpDir&)> setup;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no help text", [](HelpDir&) {}, "tipsmith: No help text file found: "},
        {"too many topics", [](HelpDir& d) { d.write("HELP.TXT", topics_text(1000)); },
         "tipsmith: Over 999 topics: topic 1000 is HELP.TXT line 1999; "},
        {"unreadable text",
         [](HelpDir& d) {
             // A file that opens but fails to read, also for root.
             std::filesystem::create_symlink("/proc/self/mem", d.path("HELP.TXT"));
         },
         "tipsmith: read error: "},
        {"a directory named HELP.TXT",
         [](HelpDir& d) { std::filesystem::create_directory(d.path("HELP.TXT")); }, "tipsmith: "},
    };
    for (const Case& c : cases) {
        HelpDir d;
        Batch b(d);
        d.write("HELP.DAT", "previous");
        c.setup(d);
        EXPECT_EQ(b.compile(), 1) << c.what;
        // The damaged database is not read (the compile would replace it):
        // the failure is said once, on one line.
        const std::string err = b.err.str();
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.what << ": " << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << c.what << ": " << err;
        EXPECT_EQ(d.read("HELP.DAT"), "previous") << c.what;
        if (c.message == "tipsmith: ") {
            EXPECT_NE(err.find("HELP.TXT is a directory"), std::string::npos) << err;
        }
        if (std::string(c.what) == "no help text") {  // nothing to compile: nothing written
            EXPECT_FALSE(std::filesystem::exists(d.path("palette.hlp")));
        }
    }
}

TEST(BatchRewrite, WritesTheTextBackAndWarnsAboutCutColours) {
    HelpDir d;
    Batch b(d);
    d.write("HELP.TXT", "#$$One\r\nbody\r\n");
    ASSERT_EQ(b.compile(), 0);
    EXPECT_EQ(b.rewrite(), 0);
    EXPECT_EQ(b.err.str(), "tipsmith: Kept the previous HELP.TXT as HELP.TXT.~1~\n");
    EXPECT_EQ(d.read("help.bak"), "#$$One\r\nbody\r\n");
    EXPECT_EQ(d.read("HELP.TXT"), padded("#$$One", 150) + "\r\n" + padded("body", 150) + "\r\n");

    // Paint the body line in 40 runs, as the colour editor could.
    std::string dat = d.read("HELP.DAT");
    const std::size_t body = 98 + 3 * 151 + 1;
    for (int i = 0; i < 40; ++i) dat[body + 2 * i + 1] = static_cast<char>(i % 2 ? 31 : 47);
    d.write("HELP.DAT", dat);
    EXPECT_EQ(b.rewrite(), 0);
    EXPECT_EQ(b.err.str(),
              "tipsmith: warning: HELP.TXT line 2: 41 colour runs; only the first 36 fit the "
              "hue code, the rest of the line takes the default colour\n"
              "tipsmith: Kept the previous HELP.TXT as HELP.TXT.~2~\n");
}

TEST(BatchRewrite, WithoutADatabaseFails) {
    HelpDir d;
    Batch b(d);
    d.write("HELP.TXT", "text");
    EXPECT_EQ(b.rewrite(), 1);
    EXPECT_EQ(b.err.str().rfind("tipsmith: File HELP.DAT not found: ", 0), 0u) << b.err.str();
    EXPECT_EQ(d.read("HELP.TXT"), "text");
}

// A database without one of the fields the text is written from fails
// before the re-tagging pass (its heading is tagged 31, the palette's help
// body is 126), so nothing on disk changes.
TEST(BatchRewrite, ADatabaseLackingAFieldFailsBeforeChangingAnything) {
    const std::vector<std::pair<FieldDef, const char*>> cases = {
        {{"TEXT", 'C', 144, 0}, "PRINTCODES"},
        {{"PRINTCODES", 'C', 6, 0}, "TEXT"},
    };
    for (const auto& [field, missing] : cases) {
        HelpDir d;
        Batch b(d);
        DbfFile f = DbfFile::create(d.path("HELP.DAT"), {field});
        const std::string heading_cells = coloured("#$$One", std::string(72, 31)).substr(1, 144);
        f.append(" " + padded(field.len == 144 ? heading_cells : "", field.len));
        f.close();
        const std::string before = d.read("HELP.DAT");
        d.write("HELP.TXT", "text");
        EXPECT_EQ(b.rewrite(), 1) << missing;
        EXPECT_NE(b.err.str().find(missing), std::string::npos) << b.err.str();
        EXPECT_EQ(d.read("HELP.DAT"), before) << missing;
        EXPECT_EQ(d.read("HELP.TXT"), "text") << missing;
        EXPECT_FALSE(d.exists("help.bak")) << missing;
    }
}

TEST(BatchRewrite, CompileRewriteCompileGivesTheSameDatabase) {
    HelpDir d;
    Batch b(d);
    std::string text = "#$$A" + std::string(35, ' ') + "key\r\n" + padded("x", 72) + "/     " +
                       bytes({31, '#', 17, '"', 47, '!'}) + "\r\n#$$B\r\n";
    d.write("HELP.TXT", text);
    ASSERT_EQ(b.compile(), 0);
    const std::string first = d.read("HELP.DAT");
    ASSERT_EQ(b.rewrite(), 0);
    ASSERT_EQ(b.compile(), 0);
    EXPECT_EQ(d.read("HELP.DAT"), first);
}

// The installed program: no terminal, status and streams as a pipeline sees them.
class Program : public ::testing::Test {
  protected:
    // `prefix`: shell words before the program, such as "ulimit -f 16 &&"
    // or a command that runs it as another user.
    int run(const std::string& args, std::string* err = nullptr, const std::string& prefix = {}) {
        std::string cmd = "cd '" + d.dir + "' && " + prefix +
                          " env -u TERM -u LC_ALL -u LC_CTYPE LANG=" + lang +
                          " '" TIPSMITH_BIN "' " + args + " </dev/null >out.txt 2>err.txt";
        int status = std::system(cmd.c_str());
        if (err != nullptr) *err = d.read("err.txt");
        std::filesystem::remove(d.path("out.txt"));
        std::filesystem::remove(d.path("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    HelpDir d;
    std::string lang = "C";  // the user's locale
};

TEST_F(Program, CompileAndRewriteRunWithoutATerminal) {
    std::filesystem::create_directory(d.path("help"));
    d.write("help/HELP.TXT", padded("#$$One", 38) + "one\r\nbody\r\n");
    std::string err;
    EXPECT_EQ(run("compile path=help/", &err), 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(d.read("help/HELP.DAT")[96], '\0');
    EXPECT_EQ(run("rewrite PATH=help/", &err), 0);
    EXPECT_EQ(err, "tipsmith: Kept the previous HELP.TXT as HELP.TXT.~1~\n");
    EXPECT_TRUE(d.exists("help/help.bak"));
    EXPECT_EQ(run("compile PATH=nowhere/", &err), 1);
    EXPECT_NE(err.find("No help text file found"), std::string::npos) << err;

    // The verb runs wherever it stands; a word that means nothing runs nothing.
    std::filesystem::remove(d.path("help/HELP.DAT"));
    EXPECT_EQ(run("PATH=help/ compile", &err), 0);
    EXPECT_EQ(err, "");
    EXPECT_TRUE(d.exists("help/HELP.DAT"));
    std::filesystem::remove(d.path("help/HELP.DAT"));
    EXPECT_EQ(run("PATH=help/ compile PATH=other/", &err), 2);
    EXPECT_NE(err.find("\"PATH=other/\" gives another help folder"), std::string::npos) << err;
    EXPECT_FALSE(d.exists("help/HELP.DAT"));
}

// A text of plain ASCII is written back in UTF-8 where the user works in
// UTF-8, so that a colour painted since (attribute 0x8E, a byte no UTF-8
// editor shows) comes back as its glyph; under the C locale, and whenever
// CHARSET=CP437 says so, in code page 437 as before.
TEST_F(Program, RewritesAnAsciiTextInTheCharsetOfTheLocale) {
    struct Case {
        std::string lang;
        std::string options;
        std::string hue;  // of the painted line
        std::string said;
    };
    const std::string written_utf8 = "tipsmith: HELP.TXT written as UTF-8\n";
    for (const Case& c :
         {Case{"C.UTF-8", "", "\xC3\x84!~g", written_utf8},
          Case{"en_GB.utf8", "", "\xC3\x84!~g", written_utf8}, Case{"C", "", "\x8E!~g", ""},
          Case{"C.UTF-8", "CHARSET=CP437", "\x8E!~g", ""}}) {
        SCOPED_TRACE(c.lang + " " + c.options);
        lang = c.lang;
        d.write("HELP.TXT", "#$$One\r\nbody\r\n");
        ASSERT_EQ(run("compile " + c.options), 0);
        // Painted as the colour editor writes a cell: the attribute of "b".
        std::string dat = d.read("HELP.DAT");
        const std::size_t body_cell = 98 + 3 * 151 + 1;
        ASSERT_EQ(dat.substr(body_cell, 2), "b~");
        dat[body_cell + 1] = '\x8E';
        d.write("HELP.DAT", dat);
        std::string err;
        ASSERT_EQ(run("rewrite " + c.options, &err), 0);
        // The charset said, then the old text kept as a generation.
        EXPECT_EQ(err.rfind(c.said + "tipsmith: Kept the previous HELP.TXT as HELP.TXT.~", 0), 0u)
            << err;
        EXPECT_EQ(d.read("HELP.TXT"), padded("#$$One", 150) + "\r\n" + padded("body", 78) +
                                          padded(c.hue, 72 + c.hue.size() - 4) + "\r\n");
    }
}

// Under a file-size limit the verbs fail as on a full disk, saying why and
// changing nothing, rather than being killed by the limit's signal.
TEST_F(Program, AFileSizeLimitFailsTheVerbWithItsReason) {
    std::string big = "#$$Big\r\n";
    for (int i = 0; i < 300; ++i) big += "line " + std::to_string(i) + "\r\n";
    d.write("HELP.TXT", big);
    ASSERT_EQ(run("compile"), 0);
    const std::string dat = d.read("HELP.DAT");
    for (const char* verb : {"compile", "rewrite"}) {
        std::string err;
        EXPECT_EQ(run(verb, &err, "ulimit -f 16 &&"), 1) << verb;  // 8 KB or 16 KB, by shell
        EXPECT_NE(err.find("(File too large)"), std::string::npos) << verb << ": " << err;
        EXPECT_EQ(d.read("HELP.DAT"), dat) << verb;
        EXPECT_EQ(d.read("HELP.TXT"), big) << verb;
        EXPECT_FALSE(d.exists("help.bak")) << verb;
    }
}

// Another user of a shared folder replaces the files (it may: the folder
// is writable) but cannot give them their owners: the run succeeds and
// says, file by file, what was not kept. The backup is the old text's own
// file, whose owner is not lost.
TEST_F(Program, ReplacedFilesWhoseOwnersCannotBeKeptAreNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ASSERT_EQ(::chmod(d.dir.c_str(), 0777), 0);
    d.write("HELP.TXT", padded("#$$One", 38) + "one\r\nbody\r\n");
    ASSERT_EQ(run("compile"), 0);
    for (const char* name : {"HELP.TXT", "HELP.DAT", "palette.hlp"}) {
        ASSERT_EQ(::chown(d.path(name).c_str(), 4321, 8765), 0) << name;
        ASSERT_EQ(::chmod(d.path(name).c_str(), 0666), 0) << name;
    }
    const std::string as_other = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    struct Case {
        const char* verb;
        const char* warning;
    } cases[] = {
        {"compile",
         "tipsmith: Kept the previous HELP.DAT as HELP.DAT.~1~\n"
         "tipsmith: warning: HELP.DAT: owner 4321 and group 8765 not kept "
         "(Operation not permitted)\n"},
        {"rewrite",
         "tipsmith: Kept the previous HELP.TXT as HELP.TXT.~1~\n"
         "tipsmith: warning: HELP.TXT: owner 4321 and group 8765 not kept "
         "(Operation not permitted)\n"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(run(c.verb, &err, as_other), 0) << c.verb << ": " << err;
        EXPECT_EQ(err, c.warning) << c.verb;
    }
    struct stat st {};
    ASSERT_EQ(::stat(d.path("help.bak").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    ASSERT_EQ(::stat(d.path("HELP.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
}

TEST_F(Program, HelpAndVersionExitZero) {
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(run("--version"), 0);
}

TEST(BatchCompile, SaysWhenHelpTxtIsReadAsUTF8AndNamesLinesWithQuestionMarks) {
    HelpDir d;
    Batch b(d);
    d.write("HELP.TXT", "#$$Größe\r\n  5 €\r\n");
    EXPECT_EQ(b.compile(), 0);
    // The heading's name comes out as written, in UTF-8.
    EXPECT_EQ(b.err.str(), "tipsmith: " + d.path("HELP.TXT") +
                               " read as UTF-8\n"
                               "tipsmith: warning: HELP.TXT line 1: heading \"Größe\" has no "
                               "context key (columns 39 to 72 are blank): no field of the "
                               "application opens it with F1\n"
                               "tipsmith: warning: HELP.TXT line 2: characters not in code page "
                               "437, read as \"?\"\n");
    EXPECT_EQ(d.records("HELP.DAT").back(), coloured("  5 ?"));

    EXPECT_EQ(b.rewrite(), 0);
    EXPECT_EQ(b.err.str(), "tipsmith: " + d.path("HELP.TXT") +
                               " written as UTF-8\n"
                               "tipsmith: Kept the previous HELP.TXT as HELP.TXT.~1~\n");
    EXPECT_EQ(d.read("HELP.TXT").substr(0, 10 + 142), "#$$Größe" + std::string(142, ' '));

    // CHARSET= decides over what the file looks like.
    b.err.str("");
    EXPECT_EQ(batch_compile({b.path_option, "CHARSET=CP437"}, b.err, false), 0);
    EXPECT_EQ(b.err.str(),
              "tipsmith: Kept the previous HELP.DAT as HELP.DAT.~1~\n"
              "tipsmith: warning: HELP.TXT line 1: heading \"Gr├╢├ƒe\" has no context key "
              "(columns 39 to 72 are blank): no field of the application opens it with F1\n");
    EXPECT_EQ(d.records("HELP.DAT").end()[-2].substr(1, 16),
              coloured("#$$Gr\xC3\xB6\xC3\x9F").substr(1, 16));
}

// Heading mistakes compile all the same: exit 0, HELP.DAT made, and each
// mistake said on stderr with its line and reason.
TEST(BatchCompile, WarnsAboutHeadingMistakesAndStillCompiles) {
    HelpDir d;
    Batch b(d);
    d.write("HELP.TXT", padded("#$$Loan days", 38) + "LN_DAYS\r\nSee also: Loans, Fines\r\n" +
                            padded("#$$Loans", 38) + "LN\r\n#$$Returns\tRT\r\n");
    EXPECT_EQ(b.compile(), 0);
    EXPECT_TRUE(d.exists("HELP.DAT"));
    EXPECT_EQ(b.err.str(),
              "tipsmith: warning: HELP.TXT line 2: See also: \"Fines\" names no topic, so it is "
              "no link\n"
              "tipsmith: warning: HELP.TXT line 3: context key \"LN\" is part of the key "
              "\"LN_DAYS\" at line 1, which comes first: F1 on \"LN\" opens that topic\n"
              "tipsmith: warning: HELP.TXT line 4: heading holds a tab, which counts as one "
              "column: the title shows it as a circle and the name and keys are not in their "
              "columns (4 to 38, 39 to 72); use blanks\n");
}

// The compile names the lines that lose something and keeps its results; the
// rewrite counts the lines before the first heading it leaves out.
TEST(BatchCompile, NamesLinesThatLoseTextAndSaysWhenThereIsNoTopic) {
    HelpDir d;
    Batch b(d);
    const std::string long_text =
        "This sentence was typed on and on past the seventy-second column";
    const std::string written =
        padded("A written line", 72) + padded("/", 6) + "~h";  // codes, as written
    d.write("HELP.TXT", "before\r\n#$$Topic\r\n" + padded(long_text, 90) + "tail\r\n" + written +
                            "\r\n" + std::string(160, 'x') + "\r\n");
    EXPECT_EQ(b.compile(), 0);
    EXPECT_EQ(b.err.str(),
              "tipsmith: warning: HELP.TXT line 2: heading \"Topic\" has no context key (columns "
              "39 to 72 are blank): no field of the application opens it with F1\n"
              "tipsmith: warning: HELP.TXT line 3: text past column 72 is not shown: columns 73 "
              "to 78 are read as print codes and 79 to 150 as colour codes (a rewrite keeps them "
              "so)\n"
              "tipsmith: warning: HELP.TXT line 5: longer than 150 columns, cut there\n"
              "tipsmith: warning: HELP.TXT line 5: text past column 72 is not shown: columns 73 "
              "to 78 are read as print codes and 79 to 150 as colour codes (a rewrite keeps them "
              "so)\n");
    EXPECT_EQ(b.rewrite(), 0);
    EXPECT_NE(b.err.str().find("tipsmith: 1 line before the first topic heading left out of "),
              std::string::npos)
        << b.err.str();

    d.write("HELP.TXT", "no heading at all\r\n");
    EXPECT_EQ(b.compile(), 0);
    EXPECT_NE(b.err.str().find("warning: no topic heading"), std::string::npos) << b.err.str();
}

}  // namespace
}  // namespace tipsmith
