/*
 * These tests check that a file name given in any case, with either separator, resolves to the
 * spelling already on disk, and that the whole-file and handle functions resolve names the same
 * way. Each test creates a ScratchDir and then works with relative paths. The last check in the
 * erase test shows that those relative paths land inside dir.path().
 */
#include "platform/tables/file_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/tables/file_handles.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

using testing::ScratchDir;

// Upper-cases the whole path, the scratch folder's own components included, so the resolver has to
// match every component without regard to case.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    return s;
}

// Each case pairs the name given with the expected path. Backslashes become slashes and a doubled
// separator collapses to one. A leading "./" and a trailing separator are kept. In
// "help/new/x.dbf" only "Help" exists, so "new/x.dbf" stays as written.
TEST(FileNames, ResolvesEachComponentWhateverItsCase) {
    ScratchDir dir;
    std::filesystem::create_directories("Help/Sub");
    ASSERT_TRUE(MEMOWRIT("Help/HELP.TXT", "x"));
    ASSERT_TRUE(MEMOWRIT("Help/Sub/palette.hlp", "p"));
    struct Case {
        std::string name, path;
    } cases[] = {
        {"Help/HELP.TXT", "Help/HELP.TXT"},
        {"help/help.txt", "Help/HELP.TXT"},
        {"HELP\\Help.Txt", "Help/HELP.TXT"},
        {"help\\sub\\PALETTE.HLP", "Help/Sub/palette.hlp"},
        {"HELP/HELP.DAT", "Help/HELP.DAT"},    // new file: spelled as given
        {"help/new/x.dbf", "Help/new/x.dbf"},  // past a missing component: as given
        {"HELP//help.txt", "Help/HELP.TXT"},
        {"./help/help.txt", "./Help/HELP.TXT"},
        {"HELP/", "Help/"},
        {"", ""},
        {upper(dir.path()) + "/HELP/HELP.TXT", dir.path() + "/Help/HELP.TXT"},
        {upper(dir.path()) + "\\help\\", dir.path() + "/Help/"},
    };
    // The name given is streamed into the failure message so a failing case can be identified.
    for (const Case& c : cases) EXPECT_EQ(resolve_path(c.name), c.path) << c.name;
}

TEST(FileNames, PrefersTheExactSpellingAmongSeveral) {
    ScratchDir dir;
    std::ofstream("help.dat") << "a";
    std::ofstream("HELP.DAT") << "b";
    EXPECT_EQ(resolve_path("help.dat"), "help.dat");
    EXPECT_EQ(resolve_path("HELP.DAT"), "HELP.DAT");
    // Bytes are compared, not letters. 'H' is 0x48 and 'h' is 0x68, so "HELP.DAT" sorts ahead of
    // "help.dat" for the inexact "Help.Dat".
    EXPECT_EQ(resolve_path("Help.Dat"), "HELP.DAT");  // first in byte order
}

TEST(FileNames, FileEraseRenameAndWholeFiles) {
    ScratchDir dir;
    // A missing file reports false, and reading it as a whole yields empty text rather than an
    // error.
    EXPECT_FALSE(FILE("HELP.TXT"));
    EXPECT_EQ(MEMOREAD("HELP.TXT"), "");
    // The content holds a NUL and a 0x1A byte, and all four bytes must come back, so neither byte
    // may end the read.
    ASSERT_TRUE(MEMOWRIT("HELP.TXT", std::string("a\0b\x1a", 4)));
    EXPECT_TRUE(FILE("help.txt"));
    EXPECT_EQ(MEMOREAD("Help.Txt"), std::string("a\0b\x1a", 4));
    EXPECT_TRUE(MEMOWRIT("help.txt", "new"));  // rewrites HELP.TXT
    EXPECT_EQ(MEMOREAD("HELP.TXT"), "new");

    EXPECT_TRUE(rename_file("help.txt", "help.bak"));
    EXPECT_FALSE(FILE("HELP.TXT"));
    EXPECT_TRUE(std::filesystem::exists("help.bak"));
    // The old name was renamed away, so renaming it again fails.
    EXPECT_FALSE(rename_file("HELP.TXT", "other"));
    EXPECT_TRUE(erase_file("HELP.BAK"));
    EXPECT_FALSE(erase_file("HELP.BAK"));
    std::filesystem::create_directory("d");
    // FILE reports false for a folder of the same name.
    EXPECT_FALSE(FILE("D"));
    // Only the folder "d" is left, so the rename and erase left no other entries behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileNames, LowLevelHandles) {
    ScratchDir dir;
    // A failed open returns -1, and FERROR then reports the errno value, here ENOENT.
    EXPECT_EQ(FOPEN("missing.bin", kFoReadWrite), -1);
    EXPECT_EQ(FERROR(), ENOENT);
    int h = FCREATE("Palette.hlp");
    ASSERT_GE(h, 0);
    // The count limits the write: only "abcd" of the six bytes is written.
    EXPECT_EQ(FWRITE(h, "abcdef", 4), 4);
    // Origin 2 seeks from the end and origin 0 from the start. Each call returns the new offset,
    // so writing "X" at offset 1 gives "aXcd".
    EXPECT_EQ(FSEEK(h, 0, 2), 4);
    EXPECT_EQ(FSEEK(h, 1, 0), 1);
    EXPECT_EQ(FWRITE(h, "X"), 1);
    EXPECT_TRUE(FCLOSE(h));
    // A second close of the same handle fails, and writing through a closed handle writes nothing.
    EXPECT_FALSE(FCLOSE(h));
    EXPECT_EQ(FWRITE(h, "X"), 0);
    EXPECT_EQ(MEMOREAD("palette.hlp"), "aXcd");

    int a = FOPEN("PALETTE.HLP", kFoReadWrite);
    ASSERT_GE(a, 0);
    // While handle a holds the file for read-write, another read-write open is refused, but the
    // shared mode is still granted.
    EXPECT_EQ(FOPEN("palette.hlp", kFoReadWrite), -1);  // held for read-write
    int shared = FOPEN("palette.hlp", kFoReadWriteShared);
    EXPECT_GE(shared, 0);
    EXPECT_EQ(FREADSTR(a, 10), "aXcd");
    EXPECT_TRUE(FCLOSE(a));
    EXPECT_TRUE(FCLOSE(shared));
}

}  // namespace
}  // namespace tipsmith
