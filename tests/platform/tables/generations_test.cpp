/*
 * These tests cover numbered generations of a file, named base.~N~: how they are recognised,
 * numbered, pruned and written. is_generation_name decides which folder entries count.
 * keep_generation and keep_generation_copy add the next number and keep only the newest three, and
 * generations_of lists the kept ones in rising order. The failure tests require a SystemError that
 * names the intended generation and carries an OS error, with the folder left unchanged. When the
 * tests run as root, a helper runs the read-only attempt in a child switched to an ordinary id.
 */
#include "platform/tables/generations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/system_error.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Returns bare file names in a set, so comparisons ignore both order and the folder path.
std::set<std::string> names_in(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// A step that replaces the file as the program does: a new file renamed over it.
void replace(const std::string& path, const std::string& bytes) {
    write_file(path + ".new", bytes);
    fs::rename(path + ".new", path);
}

// The base matches in any case. The number must be a positive decimal with no leading zero, so
// "~0~", "~01~" and "~1a~" fail. The suffix must be exactly ".~N~" directly after the base, so
// "HELP.DAT~1~" and a generation of a generation fail.
TEST(Generations, NamesAreTheBaseATildeNumberAndATilde) {
    struct Case {
        const char* name;
        const char* base;
        bool expected;
    } cases[] = {
        {"HELP.DAT.~1~", "HELP.DAT", true},      {"help.dat.~12~", "HELP.DAT", true},
        {"HELP.DAT.~3~", "help.dat", true},      {"HELP.DAT", "HELP.DAT", false},
        {"HELP.DAT.~~", "HELP.DAT", false},      {"HELP.DAT.~0~", "HELP.DAT", false},
        {"HELP.DAT.~01~", "HELP.DAT", false},    {"HELP.DAT.~1a~", "HELP.DAT", false},
        {"HELP.DAT.~1", "HELP.DAT", false},      {"HELP.DAT~1~", "HELP.DAT", false},
        {"HELP.TXT.~1~", "HELP.DAT", false},     {"XHELP.DAT.~1~", "HELP.DAT", false},
        {"HELP.DAT.~1~.~2~", "HELP.DAT", false}, {"manual.prn.~2~", "MANUAL.PRN", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tables::is_generation_name(c.name, c.base), c.expected)
            << c.name << " of " << c.base;
}

TEST(Generations, NumbersRiseAndOnlyTheNewestThreeStay) {
    TempDir dir("generations");
    const std::string file = dir / "Help.Dat";
    // With no file present there is nothing to keep: the result is empty and no file is created.
    EXPECT_EQ(tables::keep_generation(file), "");  // nothing to keep yet
    EXPECT_TRUE(names_in(dir.path()).empty());

    for (int i = 1; i <= 5; ++i) {
        write_file(file, "version " + std::to_string(i));
        std::string kept = tables::keep_generation(file);
        EXPECT_EQ(kept, file + ".~" + std::to_string(i) + "~");
        EXPECT_EQ(read_file(kept), "version " + std::to_string(i));
        replace(file, "next");
    }
    // Keeping five times makes ~1~ through ~5~, but each keep removes all but the newest three, so
    // only ~3~, ~4~ and ~5~ remain.
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"Help.Dat", "Help.Dat.~3~", "Help.Dat.~4~", "Help.Dat.~5~"}));
    EXPECT_EQ(tables::generations_of(file),
              (std::vector<std::string>{file + ".~3~", file + ".~4~", file + ".~5~"}));
    EXPECT_EQ(read_file(file + ".~3~"), "version 3");
}

// "help.txt.~2~" counts despite its case. "~010~" and "~12x~" are not generations, and "OTHER.TXT"
// is a different base, so the highest number is 9 and the next is 10.
TEST(Generations, TheNextNumberFollowsTheHighestPresentInAnyCase) {
    TempDir dir("generations");
    const std::string file = dir / "HELP.TXT";
    write_file(file, "now");
    // Left by interrupted steps or by the user: never overwritten, never
    // renumbered; names that are not generations are not counted.
    write_file(dir / "help.txt.~2~", "two");
    write_file(dir / "HELP.TXT.~9~", "nine");
    write_file(dir / "HELP.TXT.~010~", "not ours");
    write_file(dir / "HELP.TXT.~12x~", "not ours");
    write_file(dir / "OTHER.TXT.~20~", "another file's");

    EXPECT_EQ(tables::keep_generation(file), file + ".~10~");
    EXPECT_EQ(read_file(dir / "HELP.TXT.~10~"), "now");
    EXPECT_EQ(read_file(dir / "HELP.TXT.~9~"), "nine");
    EXPECT_EQ(read_file(dir / "help.txt.~2~"), "two");  // still one of the newest three
    replace(file, "later");
    // After ~11~ is kept, the newest three are 9, 10 and 11, so ~2~ is removed. Entries that are
    // not generations are left alone.
    EXPECT_EQ(tables::keep_generation(file), file + ".~11~");
    std::set<std::string> names = names_in(dir.path());
    EXPECT_FALSE(names.count("help.txt.~2~"));
    for (const char* kept : {"HELP.TXT.~9~", "HELP.TXT.~10~", "HELP.TXT.~11~", "HELP.TXT.~010~",
                             "HELP.TXT.~12x~", "OTHER.TXT.~20~"})
        EXPECT_TRUE(names.count(kept)) << kept;
}

// The file's stat is taken before the copy. The in-place overwrite through "r+" must not reach the
// copy, which keeps the mode and the modification time down to nanoseconds.
TEST(Generations, ACopyStaysWhatTheFileWasWhenTheFileIsChangedInPlace) {
    TempDir dir("generations");
    const std::string file = dir / "HELP.DAT";
    write_file(file, "before");
    struct stat original {
    }, copy{};
    ASSERT_EQ(::stat(file.c_str(), &original), 0);
    std::string kept = tables::keep_generation_copy(file);
    ASSERT_EQ(kept, file + ".~1~");
    {
        FILE* f = std::fopen(file.c_str(), "r+");
        ASSERT_NE(f, nullptr);
        std::fputs("AFTER!", f);
        std::fclose(f);
    }
    EXPECT_EQ(read_file(kept), "before");
    // The user finds the generation with the file's permissions and time.
    ASSERT_EQ(::stat(kept.c_str(), &copy), 0);
    EXPECT_EQ(copy.st_mode, original.st_mode);
    EXPECT_EQ(copy.st_mtim.tv_sec, original.st_mtim.tv_sec);
    EXPECT_EQ(copy.st_mtim.tv_nsec, original.st_mtim.tv_nsec);
}

// The 50000-byte file cannot be copied under a 10000-byte limit. Because ~1~ exists, the failed
// target is ~2~. The limit object lives only inside the try block, so the reads that follow run
// without it.
TEST(Generations, ACopyThatCannotBeWrittenFailsWithTheReasonAndLeavesNothing) {
    TempDir dir("generations");
    const std::string file = dir / "HELP.DAT";
    write_file(file, std::string(50000, 'x'));
    write_file(dir / "HELP.DAT.~1~", "one");
    const std::set<std::string> before = names_in(dir.path());
    try {
        FileSizeLimit full(10000);  // a full disk
        tables::keep_generation_copy(file);
        FAIL() << "a copy past the limit was made";
    } catch (const SystemError& e) {
        EXPECT_NE(e.info.find("HELP.DAT.~2~"), std::string::npos) << e.info;
        EXPECT_NE(e.os_error, 0);
    }
    // The same set of names as before means the partly written copy was removed.
    EXPECT_EQ(names_in(dir.path()), before);
    EXPECT_EQ(read_file(dir / "HELP.DAT.~1~"), "one");
}

// How a keep on `file` ends for a user who may not write its folder: 0 when
// both kinds of keep refuse with EACCES, else 1. Root writes anywhere, so as
// root the attempt runs in a child that has become an ordinary user.
int keep_in_read_only_folder(const std::string& dir, const std::string& file) {
    // Mode 0500 leaves the owner read and search rights on the folder but no write right. Both
    // keeps are tried, and only refusals with EACCES are counted. The folder goes back to 0700
    // before returning so the temporary folder can still be cleaned up.
    auto attempt = [&] {
        ::chmod(dir.c_str(), 0500);
        int refused = 0;
        for (auto keep : {&tables::keep_generation, &tables::keep_generation_copy}) {
            try {
                keep(file);
            } catch (const SystemError& e) {
                refused += e.os_error == EACCES;
            }
        }
        ::chmod(dir.c_str(), 0700);
        return refused == 2 ? 0 : 1;
    };
    // An ordinary user is already refused by the mode, so the attempt runs in this process.
    if (::geteuid() != 0) return attempt();
    constexpr uid_t kNobody = 65534;
    // The folder and file are given to kNobody first, so the child, once switched to that id, owns
    // them and the chmod in attempt applies to them.
    if (::chown(dir.c_str(), kNobody, kNobody) != 0 || ::chown(file.c_str(), kNobody, kNobody) != 0)
        return 1;
    pid_t child = ::fork();
    if (child == 0) {
        // The group is set before the user, because after giving up root the process could no
        // longer change its group. _exit ends the forked copy without running the test process's
        // exit handlers.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        ::_exit(attempt());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Code 2 (the id switch failed) or 3 (the child did not exit normally) fails the caller's
    // expectation of 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

TEST(Generations, AReadOnlyFolderRefusesWithTheReasonAndLeavesNothing) {
    TempDir dir("generations");
    const std::string file = dir / "HELP.DAT";
    write_file(file, "content");
    write_file(dir / "HELP.DAT.~1~", "one");
    const std::set<std::string> before = names_in(dir.path());
    EXPECT_EQ(keep_in_read_only_folder(dir.path(), file), 0);
    EXPECT_EQ(names_in(dir.path()), before);
    EXPECT_EQ(read_file(dir / "HELP.DAT.~1~"), "one");
}

}  // namespace
}  // namespace tipsmith
