// Compile and rewrite against the work the other file does not hold: the
// verbs refuse and change nothing, --force goes on and keeps a generation,
// copies of the folder are not taken for changes, and a text written under
// another help-body colour compiles to the colours the re-tag gives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../helpdb/help_dir.h"
#include "app/batch.h"
#include "help_database/retag.h"
#include "helpdb/help_jobs.h"
#include "support/byte_strings.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

namespace fs = std::filesystem;
using testing::bytes;
using testing::coloured;
using testing::HelpDir;
using testing::padded;

using Files = std::map<std::string, std::string>;

Files snapshot(const std::string& dir) {
    Files files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = testing::read_file(e.path());
    return files;
}

// Headings with their context keys: the compile has nothing to warn about.
const std::string kText =
    padded("#$$One", 38) + "one\r\nbody line\r\n" + padded("#$$Two", 38) + "two\r\nmore\r\n";
// Records 1 to 3 are the index, 4 the first topic's heading, 5 its body
// line (records()[4]): the first attribute byte of its TEXT.
constexpr std::size_t kBodyAttr = 98 + 4 * 151 + 2;

struct Verbs {
    explicit Verbs(const std::string& dir) : path("PATH=" + dir + "/") {}
    int compile(std::vector<std::string> more = {}) {
        err.str("");
        more.insert(more.begin(), path);
        return batch_compile(more, err, false);
    }
    int rewrite(std::vector<std::string> more = {}) {
        err.str("");
        more.insert(more.begin(), path);
        return batch_rewrite(more, err, false);
    }
    std::string path;
    std::ostringstream err;
};

// Paints the first cells of the first body line as the colour editor does.
void paint(HelpDir& d, int cells, char attr = 31) {
    std::string dat = d.read("HELP.DAT");
    for (int i = 0; i < cells; ++i) dat[kBodyAttr + 2 * static_cast<std::size_t>(i)] = attr;
    d.write("HELP.DAT", dat);
}

TEST(Staleness, CompileAfterPaintingRefusesUnlessForcedAndKeepsThePaintedDatabase) {
    HelpDir d;
    Verbs v(d.dir);
    d.write("HELP.TXT", kText);
    ASSERT_EQ(v.compile(), 0) << v.err.str();
    paint(d, 4);
    const std::string painted = d.read("HELP.DAT");
    const Files before = snapshot(d.dir);

    EXPECT_EQ(v.compile(), 1);
    EXPECT_NE(v.err.str().find(kUnwrittenChanges), std::string::npos) << v.err.str();
    EXPECT_NE(v.err.str().find("tipsmith rewrite"), std::string::npos) << v.err.str();
    EXPECT_NE(v.err.str().find("--force"), std::string::npos) << v.err.str();
    EXPECT_EQ(snapshot(d.dir), before);

    EXPECT_EQ(v.compile({"--force"}), 0) << v.err.str();
    EXPECT_EQ(v.err.str(), "tipsmith: Kept the previous HELP.DAT as HELP.DAT.~1~\n");
    EXPECT_EQ(d.read("HELP.DAT.~1~"), painted);
    EXPECT_EQ(d.records("HELP.DAT")[4], coloured("body line"));
    // In step again: nothing to warn of.
    EXPECT_EQ(v.compile(), 0) << v.err.str();

    // Written back first, the colours survive the compile that follows.
    paint(d, 4);
    EXPECT_EQ(v.rewrite(), 0) << v.err.str();
    EXPECT_EQ(v.compile(), 0) << v.err.str();
    EXPECT_EQ(d.records("HELP.DAT")[4], coloured("body line", "\x1f\x1f\x1f\x1f"));
}

TEST(Staleness, RewriteAfterEditingTheTextRefusesUnlessForcedAndKeepsTheEditedText) {
    HelpDir d;
    Verbs v(d.dir);
    d.write("HELP.TXT", kText);
    ASSERT_EQ(v.compile(), 0) << v.err.str();
    const std::string edited = kText + "an edit not compiled\r\n";
    d.write("HELP.TXT", edited);
    const Files before = snapshot(d.dir);

    EXPECT_EQ(v.rewrite(), 1);
    EXPECT_NE(v.err.str().find(kUncompiledChanges), std::string::npos) << v.err.str();
    EXPECT_NE(v.err.str().find("tipsmith compile"), std::string::npos) << v.err.str();
    EXPECT_EQ(snapshot(d.dir), before);

    EXPECT_EQ(v.rewrite({"--force"}), 0) << v.err.str();
    EXPECT_EQ(v.err.str(), "tipsmith: Kept the previous HELP.TXT as HELP.TXT.~1~\n");
    EXPECT_EQ(d.read("HELP.TXT.~1~"), edited);
    EXPECT_EQ(d.read("help.bak"), edited);  // as it always was
    EXPECT_EQ(v.rewrite(), 0) << v.err.str();
    EXPECT_EQ(d.read("help.bak"), d.read("HELP.TXT.~2~"));
}

TEST(Staleness, CopiesAndTouchedFilesAreNotChangesAndAnUnknownRecordWarnsOfNothing) {
    struct Case {
        const char* what;
        // Acts on the compiled folder; returns the folder to run the verbs in.
        std::function<std::string(HelpDir&, testing::TempDir&)> act;
        bool refused;  // both verbs
    };
    const Case cases[] = {
        {"a copy (new inodes, new times)",
         [](HelpDir& d, testing::TempDir& other) {
             fs::copy(d.dir, other.path(),
                      fs::copy_options::recursive | fs::copy_options::overwrite_existing);
             return other.path();
         },
         false},
        {"touched",
         [](HelpDir& d, testing::TempDir&) {
             for (const char* name : {"HELP.TXT", "HELP.DAT"})
                 ::utimensat(AT_FDCWD, d.path(name).c_str(), nullptr, 0);
             return d.dir;
         },
         false},
        {"both changed, in a copy",
         [](HelpDir& d, testing::TempDir& other) {
             paint(d, 2);
             d.write("HELP.TXT", kText + "edit\r\n");
             fs::copy(d.dir, other.path(),
                      fs::copy_options::recursive | fs::copy_options::overwrite_existing);
             return other.path();
         },
         true},
        {"both changed, record removed",
         [](HelpDir& d, testing::TempDir&) {
             paint(d, 2);
             d.write("HELP.TXT", kText + "edit\r\n");
             fs::remove(d.path("helpsync.hlp"));
             return d.dir;
         },
         false},
        {"both changed, record damaged",
         [](HelpDir& d, testing::TempDir&) {
             paint(d, 2);
             d.write("HELP.TXT", kText + "edit\r\n");
             d.write("helpsync.hlp", "tipsmith help sync 1\ntxt 12");
             return d.dir;
         },
         false},
    };
    for (const Case& c : cases) {
        HelpDir d;
        testing::TempDir other("ts_copy");
        d.write("HELP.TXT", kText);
        ASSERT_EQ(Verbs(d.dir).compile(), 0) << c.what;
        const std::string dir = c.act(d, other);
        Verbs v(dir);
        EXPECT_EQ(v.rewrite(), c.refused ? 1 : 0) << c.what << ": " << v.err.str();
        EXPECT_EQ(v.compile(), c.refused ? 1 : 0) << c.what << ": " << v.err.str();
    }
}

// Paint part of a line, write the text back, change the help-body colour,
// compile: every cell not painted takes the new body colour, as the re-tag
// gives the database.
TEST(Staleness, ATextWrittenUnderAnotherBodyColourCompilesToTheReTaggedColours) {
    HelpDir d;
    Verbs v(d.dir);
    d.write("HELP.TXT", kText);
    ASSERT_EQ(v.compile(), 0) << v.err.str();
    paint(d, 5);
    ASSERT_EQ(v.rewrite(), 0) << v.err.str();
    // The rewrite spells the unpainted rest of the line out in 126.
    ASSERT_NE(d.read("HELP.TXT").find("\x1f%~c"), std::string::npos);

    d.write("palette.hlp", bytes({113, 94, 127, 111, 63, 47, 7, 26}));  // help body 47
    d.set_default_attr(47);
    ASSERT_TRUE(retag_help_dat(d.rt));
    const std::vector<std::string> retagged = d.records("HELP.DAT");
    EXPECT_EQ(retagged[4], coloured("body line", "\x1f\x1f\x1f\x1f\x1f", "", 47));

    // The re-tag kept the database in step with the text.
    EXPECT_EQ(v.compile(), 0) << v.err.str();
    EXPECT_EQ(d.records("HELP.DAT"), retagged);

    // And without the re-tag in between: the text alone, compiled.
    d.write("palette.hlp", bytes({113, 94, 127, 111, 63, 126, 7, 26}));
    d.set_default_attr(126);
    ASSERT_EQ(v.compile(), 0) << v.err.str();
    EXPECT_EQ(d.records("HELP.DAT")[4], coloured("body line", "\x1f\x1f\x1f\x1f\x1f", "", 126));
    EXPECT_EQ(d.records("HELP.DAT")[5], coloured(padded("#$$Two", 38) + "two", "", "", 126));
}

}  // namespace
}  // namespace tipsmith
