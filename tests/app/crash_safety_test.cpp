// What the batch verbs promise when things go wrong: a run that fails has
// changed nothing, temporaries of killed runs do not pile up, and repeated
// runs in one process do not use up its descriptors.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../helpdb/help_dir.h"
#include "app/batch.h"
#include "helpdb/text_writer.h"
#include "support/byte_strings.h"
#include "support/file_size_limit.h"

namespace tipsmith {
namespace {

using testing::bytes;
using testing::HelpDir;
using testing::padded;

int open_descriptors() {
    int n = 0;
    DIR* d = ::opendir("/proc/self/fd");
    while (const dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') ++n;
    ::closedir(d);
    return n;
}

// Every file of the directory with its bytes.
std::map<std::string, std::string> snapshot(const HelpDir& d) {
    std::map<std::string, std::string> files;
    for (const std::string& name : d.files())
        files[name] = std::filesystem::is_directory(d.path(name)) ? "<dir>" : d.read(name);
    return files;
}

struct Verbs {
    explicit Verbs(const HelpDir& d) : option("PATH=" + d.dir + "/") {}
    int compile() {
        err.str("");
        return batch_compile({option}, err, false);
    }
    int rewrite() {
        err.str("");
        return batch_rewrite({option}, err, false);
    }
    std::string option;
    std::ostringstream err;
};

// Another process's hold on a file, as the viewer of a running host has it.
class Holder {
  public:
    explicit Holder(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << path;
    }
    ~Holder() { ::close(fd_); }

  private:
    int fd_;
};

// Headings with their context keys: the compile has nothing to warn about.
const std::string kText =
    padded("#$$One", 38) + "one\r\nbody\r\n" + padded("#$$Two", 38) + "two\r\nmore\r\n";

TEST(CrashSafety, RepeatedRunsCloseEveryDescriptorTheyOpen) {
    HelpDir d;
    Verbs v(d);
    d.write("HELP.TXT", kText);
    ASSERT_EQ(v.compile(), 0);
    ASSERT_EQ(v.rewrite(), 0);
    const int before = open_descriptors();
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(v.compile(), 0) << v.err.str();
        ASSERT_EQ(v.rewrite(), 0) << v.err.str();
        // As menu options 3 and 5 run them.
        ASSERT_EQ(MAKEHELP(d.rt), "");
        d.areas.close_all();
        write_help_text(d.rt);
    }
    EXPECT_EQ(open_descriptors(), before);
}

// A host showing help holds HELP.DAT: both verbs fail at once and leave every
// file as it was, also when the palette asks for a re-tagging pass.
TEST(CrashSafety, AHeldDatabaseFailsTheRunAndChangesNothing) {
    for (bool palette_changed : {false, true}) {
        HelpDir d;
        Verbs v(d);
        d.write("HELP.TXT", kText);
        ASSERT_EQ(v.compile(), 0);
        d.write("help.bak", "previous backup");
        if (palette_changed) d.write("palette.hlp", bytes({113, 94, 127, 111, 63, 31, 7, 26}));
        const auto before = snapshot(d);
        Holder host(d.path("HELP.DAT"));
        EXPECT_EQ(v.compile(), 1) << palette_changed;
        EXPECT_NE(v.err.str().find("in use by another process"), std::string::npos) << v.err.str();
        EXPECT_EQ(snapshot(d), before) << "compile, palette changed " << palette_changed;
        EXPECT_EQ(v.rewrite(), 1) << palette_changed;
        EXPECT_NE(v.err.str().find("in use by another process"), std::string::npos) << v.err.str();
        EXPECT_EQ(snapshot(d), before) << "rewrite, palette changed " << palette_changed;
    }
}

TEST(CrashSafety, RewriteTurnsTheOldTextIntoTheBackup) {
    HelpDir d;
    Verbs v(d);
    d.write("HELP.TXT", kText);
    ASSERT_EQ(v.compile(), 0);
    d.write("help.bak", "previous backup");
    ASSERT_EQ(v.rewrite(), 0) << v.err.str();
    EXPECT_EQ(d.read("help.bak"), kText);
    const std::string rewritten = d.read("HELP.TXT");
    EXPECT_EQ(rewritten.substr(0, 152), padded(padded("#$$One", 38) + "one", 150) + "\r\n");
    ASSERT_EQ(v.rewrite(), 0);
    EXPECT_EQ(d.read("help.bak"), rewritten);
    EXPECT_EQ(d.files(), (std::vector<std::string>{"HELP.DAT", "HELP.TXT", "HELP.TXT.~1~",
                                                   "HELP.TXT.~2~", "help.bak", "helpsync.hlp",
                                                   "palette.hlp"}));
}

// A write that fails part way (a full disk: the file size limit here) fails
// the run, and nothing in the help directory has changed: not HELP.DAT (the
// compile, or the rewrite's re-tagging pass when the palette changed), not
// HELP.TXT or help.bak (the rewrite).
TEST(CrashSafety, AFullDiskFailsTheRunAndChangesNothing) {
    std::string big = "#$$Big\r\n";
    for (int i = 0; i < 300; ++i) big += "line " + std::to_string(i) + "\r\n";
    struct Case {
        const char* what;
        bool compiled_big;  // HELP.DAT from `big` before the full disk, else from kText
        bool palette_changed;
        int (Verbs::*verb)();
    };
    const Case cases[] = {
        {"compile", false, false, &Verbs::compile},
        {"rewrite", true, false, &Verbs::rewrite},
        {"rewrite, re-tagging", true, true, &Verbs::rewrite},
    };
    for (const Case& c : cases) {
        HelpDir d;
        Verbs v(d);
        d.write("HELP.TXT", c.compiled_big ? big : kText);
        ASSERT_EQ(v.compile(), 0) << c.what;
        d.write("HELP.TXT", big);
        d.write("help.bak", "previous backup");
        if (c.palette_changed) d.write("palette.hlp", bytes({113, 94, 127, 111, 63, 31, 7, 26}));
        const auto before = snapshot(d);
        int status = 0;
        {
            testing::FileSizeLimit full(20000);  // below what any of them writes
            status = (v.*c.verb)();
        }
        EXPECT_EQ(status, 1) << c.what;
        EXPECT_NE(v.err.str().find("write error"), std::string::npos) << c.what << v.err.str();
        EXPECT_EQ(snapshot(d), before) << c.what;
    }
}

// Killed runs leave their temporaries; the next run removes those nobody
// holds, and only names of the files it writes.
TEST(CrashSafety, ARunRemovesStaleTemporariesOnly) {
    HelpDir d;
    Verbs v(d);
    d.write("HELP.TXT", kText);
    const std::vector<std::string> stale = {".HELP.DAT.a1B2c3", ".HELP.TXT.zzzzzz",
                                            ".help.bak.Q9q9Q9", ".palette.hlp.000000"};
    const std::vector<std::string> kept = {".HELP.DAT.longer12", ".HELP.DAT.", "HELP.DAT.abcdef",
                                           ".notes.txt.abcdef", ".HELP.DAT.live00"};
    for (const std::string& name : stale) d.write(name, "left by a killed run");
    for (const std::string& name : kept) d.write(name, "not stale or not ours");
    Holder live_run(d.path(".HELP.DAT.live00"));
    ASSERT_EQ(v.compile(), 0) << v.err.str();
    for (const std::string& name : stale) EXPECT_FALSE(d.exists(name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(d.exists(name)) << name;

    for (const std::string& name : stale) d.write(name, "left by a killed run");
    ASSERT_EQ(v.rewrite(), 0) << v.err.str();
    for (const std::string& name : stale) EXPECT_FALSE(d.exists(name)) << name;
    EXPECT_TRUE(d.exists(".HELP.DAT.live00"));
}

// Once HELP.DAT is in place the run has done its work: what fails after it
// is a warning, and the exit status says the files were changed.
TEST(CrashSafety, AWarningAfterTheChangeExitsZero) {
    HelpDir d;
    Verbs v(d);
    d.write("HELP.TXT", kText);
    std::filesystem::create_directory(d.path("palette.hlp"));
    EXPECT_EQ(v.compile(), 0);
    EXPECT_EQ(v.err.str().rfind("tipsmith: warning: HELP.DAT compiled, but ", 0), 0u)
        << v.err.str();
    EXPECT_EQ(d.records("HELP.DAT").size(), 7u);
}

}  // namespace
}  // namespace tipsmith
