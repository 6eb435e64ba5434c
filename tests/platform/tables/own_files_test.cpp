/*
 * These tests cover the lookup of the program's own files. The current directory is searched
 * first, then the directories given to set_own_file_dirs in order, with names matched in any case;
 * a name found nowhere comes back unchanged. The fixture makes a per-process root with "work" and
 * "share" folders and makes "work" current. TearDown restores the directory and clears the list so
 * it does not carry into later tests.
 */
#include "platform/tables/own_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tipsmith {
namespace {

namespace fs = std::filesystem;

struct OwnFiles : ::testing::Test {
    fs::path root;
    fs::path old_cwd;

    void SetUp() override {
        old_cwd = fs::current_path();
        // The process id in the root's name keeps parallel runs from sharing a folder.
        root = fs::temp_directory_path() / ("own_files_" + std::to_string(::getpid()));
        fs::create_directories(root / "work");
        fs::create_directories(root / "share");
        fs::current_path(root / "work");
    }
    void TearDown() override {
        fs::current_path(old_cwd);
        set_own_file_dirs({});
        fs::remove_all(root);
    }
    static void touch(const fs::path& p) { std::ofstream(p) << "x"; }
};

TEST_F(OwnFiles, CurrentDirectoryFirstThenInstalledDirectories) {
    EXPECT_FALSE(own_file_exists("tipsmith.bin"));
    EXPECT_EQ(own_file("tipsmith.bin"), "tipsmith.bin");

    // A directory that does not exist in the list is skipped, and the search goes on to "share".
    set_own_file_dirs({(root / "missing").string(), (root / "share").string()});
    touch(root / "share" / "tipsmith.bin");
    EXPECT_TRUE(own_file_exists("tipsmith.bin"));
    EXPECT_EQ(own_file("TIPSMITH.BIN"), (root / "share" / "tipsmith.bin").string());

    touch(root / "work" / "TipSmith.Bin");
    // A match in the current directory wins over "share" and is returned as a relative name in its
    // on-disk spelling.
    EXPECT_EQ(own_file("tipsmith.bin"), "TipSmith.Bin");

    fs::create_directories(root / "work" / "TIPSMITH.DAT");  // a folder is not the file
    EXPECT_FALSE(own_file_exists("TIPSMITH.DAT"));
}

}  // namespace
}  // namespace tipsmith
