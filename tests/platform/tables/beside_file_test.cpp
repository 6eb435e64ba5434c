#include "platform/tables/beside_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system_error.h"
#include "platform/tables/file_names.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every entry of `dir` but the ones named, so a test sees a temporary left
// behind.
std::vector<std::string> others(const std::string& dir, std::initializer_list<std::string> known) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
    }
    return out;
}

// A target reached through links: the link chain is kept and the file at
// its end gets the new bytes, wherever it lives; no temporary is left in
// either directory.
TEST(BesideFile, ReplacesTheFileALinkChainEndsAt) {
    TempDir here("ts_links"), there("ts_target");
    struct Case {
        const char* what;
        std::string link_to;  // what HELP.DAT links to (through "mid" when chained)
        bool chained;
        bool dangling;
    } cases[] = {
        {"link to a file beside it", "real.dat", false, false},
        {"relative link to another directory",
         fs::relative(there / "real.dat", here.path()).string(), false, false},
        {"absolute link to another directory", there / "real.dat", false, false},
        {"link to a link", there / "real.dat", true, false},
        {"dangling link", there / "new.dat", false, true},
        {"dangling link to a link", there / "new.dat", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(here.path());
        fs::remove_all(there.path());
        fs::create_directories(here.path());
        fs::create_directories(there.path());
        const std::string link = here / "HELP.DAT";
        const std::string end = c.link_to[0] == '/' ? c.link_to : here / c.link_to;
        if (!c.dangling) write(end, "old");
        if (c.chained) {
            fs::create_symlink(c.link_to, here / "mid");
            fs::create_symlink("mid", link);
        } else {
            fs::create_symlink(c.link_to, link);
        }
        ASSERT_EQ(fs::canonical(fs::path(tables::replaced_file(link)).parent_path()),
                  fs::canonical(fs::path(end).parent_path()));

        write_file_atomically(link, "new");

        EXPECT_TRUE(fs::is_symlink(link));
        if (c.chained) {
            EXPECT_TRUE(fs::is_symlink(here / "mid"));
        }
        EXPECT_EQ(read(end), "new");
        EXPECT_EQ(read(link), "new");
        EXPECT_TRUE(others(here.path(), {"HELP.DAT", "mid", "real.dat"}).empty());
        EXPECT_TRUE(others(there.path(), {"real.dat", "new.dat"}).empty());
    }
}

// A temporary left by a dead run beside a link's target is swept when the
// link is replaced; a lock taken through the link holds the target, so a
// second writer through either name is refused.
TEST(BesideFile, SweepAndLockFollowTheLink) {
    TempDir here("ts_links"), there("ts_target");
    const std::string link = here / "HELP.DAT";
    write(there / "real.dat", "old");
    fs::create_symlink(there / "real.dat", link);
    const std::string stale = there / ".real.dat.AbC123";
    write(stale, "half");

    tables::remove_stale_beside(link);
    EXPECT_FALSE(fs::exists(stale));

    tables::HeldFile held(link, "CREATE");
    for (const std::string& name : {link, there / "real.dat"}) {
        try {
            tables::HeldFile second(name, "CREATE");
            ADD_FAILURE() << name << " was locked twice";
        } catch (const SystemError& e) {
            EXPECT_TRUE(e.neterr) << name;
        }
    }
}

// The backup of a linked text is the text's own file, not a second name of
// the link: replacing the text afterwards leaves the backup as it was.
TEST(BesideFile, LinkBesideNamesTheFileNotTheLink) {
    TempDir here("ts_links"), there("ts_target");
    write(there / "help.txt", "old text");
    fs::create_symlink(there / "help.txt", here / "HELP.TXT");
    std::string temp;
    int fd = tables::link_beside(here / "HELP.TXT", here / "help.bak", temp);
    tables::install_beside(fd, temp, here / "help.bak");
    ::close(fd);
    write_file_atomically(here / "HELP.TXT", "new text");

    EXPECT_FALSE(fs::is_symlink(here / "help.bak"));
    EXPECT_EQ(read(here / "help.bak"), "old text");
    EXPECT_EQ(read(here / "HELP.TXT"), "new text");
}

TEST(BesideFile, KeepsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
    TempDir dir("ts_owner");
    const std::string path = dir / "HELP.DAT";
    write(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    write_file_atomically(path, "new");

    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(read(path), "new");
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(tables::take_owner_notices().empty());
}

// A user who may replace a file in a shared folder but not give it its
// owner still replaces it, and is told what was not kept.
TEST(BesideFile, AnOwnerThatCannotBeKeptIsReported) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    TempDir dir("ts_owner");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string path = dir / "HELP.DAT";
    write(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);

    // The replacing runs as another user in a child; its exit status says
    // what it saw: 0 replaced and told, 1 not replaced, 2 not told.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(9999) != 0 || ::setuid(9998) != 0) ::_exit(3);
        try {
            write_file_atomically(path, "new");
        } catch (...) {
            ::_exit(1);
        }
        const std::vector<std::string> notices = tables::take_owner_notices();
        const bool told =
            notices.size() == 1 && notices[0].find("HELP.DAT: owner") == 0 &&
            notices[0].find("group") != std::string::npos &&
            notices[0].find("not kept (Operation not permitted)") != std::string::npos;
        ::_exit(told && tables::take_owner_notices().empty() ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(read(path), "new");
    EXPECT_EQ(st.st_uid, 9998u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
}

}  // namespace
}  // namespace tipsmith
