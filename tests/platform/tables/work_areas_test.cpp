/*
 * Tests WorkAreas: choosing an area by number, alias or first free slot, and the errors USE raises
 * for a missing table, for a table locked by another process and for a read-only file. Each test
 * runs inside a ScratchDir, so the table files that make_table writes land in a fresh current
 * directory. Holder forks a child that takes an exclusive flock on a file, which makes the parent
 * see that table as held elsewhere. use_error expects USE to throw and hands back the error so its
 * fields can be checked.
 */
#include "platform/tables/work_areas.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_error.h"
#include "platform/tables/file_names.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

using testing::ScratchDir;

// Creates a one-field table, appends one blank record so LASTREC is 1, then closes the area,
// leaving the file on disk and the area free for the test's own USE calls.
void make_table(WorkAreas& wa, const std::string& name) {
    wa.create(name, {{"A", 'C', 2, 0}});
    wa.current().APPEND_BLANK();
    wa.close();
}

// Returns the SystemError that USE throws. If USE succeeds instead, it records a test failure and
// returns a Misc error named "none", so the caller's field checks still have a value to run
// against.
SystemError use_error(WorkAreas& wa, const std::string& name) {
    try {
        wa.USE(name);
    } catch (const SystemError& e) {
        return e;
    }
    ADD_FAILURE() << name << " opened";
    return SystemError(ErrorClass::Misc, "none");
}

// A child process that holds `path` locked until it is killed.
class Holder {
  public:
    explicit Holder(const std::string& path) {
        // The pipe makes the constructor wait until the child holds the lock. Without it the test
        // could call USE before flock has run.
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        pid_ = fork();
        // In the child, pause() keeps the process, and with it the exclusive lock, alive until the
        // destructor's SIGKILL arrives. _exit keeps the child from running the parent's exit
        // handlers.
        if (pid_ == 0) {
            int fd = open(path.c_str(), O_RDWR);
            flock(fd, LOCK_EX);
            (void)!write(ready[1], "x", 1);
            pause();
            _exit(0);
        }
        // The parent blocks here until the child's byte arrives. After that neither end of the
        // pipe is needed, so both are closed.
        char c;
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
        close(ready[1]);
    }
    // Killing the child closes its descriptor, which drops the flock. waitpid then reaps the child
    // so no zombie is left behind.
    ~Holder() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

  private:
    pid_t pid_;
};

TEST(WorkAreas, SelectsAreasByNumberAliasAndFirstFree) {
    ScratchDir dir;
    WorkAreas wa;
    make_table(wa, "HELP.DAT");
    make_table(wa, "captures");
    make_table(wa, "OTHER");
    // No area has been selected yet, so area 1 is current. USE of "HELP.DAT" gives the alias HELP,
    // without the extension.
    EXPECT_EQ(wa.SELECT(), 1);
    wa.USE("HELP.DAT");
    EXPECT_EQ(wa.current().alias(), "HELP");
    EXPECT_EQ(wa.select_free(), 2);
    wa.USE("Captures", "caps");
    EXPECT_EQ(wa.SELECT("CAPS"), 2);
    EXPECT_EQ(wa.SELECT("help"), 1);
    // Alias lookups ignore case and return 0 when nothing matches. select() with an unknown alias
    // returns false and leaves the current area as it was.
    EXPECT_EQ(wa.SELECT("nothing"), 0);
    EXPECT_TRUE(wa.select("help"));
    EXPECT_EQ(wa.SELECT(), 1);
    EXPECT_FALSE(wa.select("nothing"));
    EXPECT_EQ(wa.SELECT(), 1);
    // kAreas is the highest valid area number, and that area starts empty. One past it throws.
    wa.select(WorkAreas::kAreas);
    EXPECT_FALSE(wa.in_use());
    EXPECT_THROW(wa.current(), SystemError);
    EXPECT_THROW(wa.select(WorkAreas::kAreas + 1), SystemError);
    wa.select(3);
    try {
        wa.USE("other", "help");  // the alias of area 1
        ADD_FAILURE() << "alias taken twice";
    } catch (const SystemError& e) {
        EXPECT_EQ(e.cls, ErrorClass::Misc);
    }
    // A USE refused because of a duplicate alias leaves area 3 empty.
    EXPECT_FALSE(wa.in_use());
    wa.select(1);
    wa.USE("other");  // closes HELP first
    EXPECT_EQ(wa.SELECT("HELP"), 0);
    // Area 1 now holds OTHER and area 2 holds caps, so the first free area is 3.
    EXPECT_EQ(wa.select_free(), 3);
    wa.close_all();
    EXPECT_FALSE(wa.in_use(1));
    EXPECT_FALSE(wa.in_use(2));
}

TEST(WorkAreas, AMissingTableIsAnOpenErrorButNotANetworkError) {
    ScratchDir dir;
    WorkAreas wa;
    SystemError e = use_error(wa, "NOPE.DBF");
    EXPECT_EQ(e.cls, ErrorClass::Open);
    EXPECT_EQ(e.info, "open error");
    EXPECT_EQ(e.model, "USE");
    EXPECT_EQ(e.os_error, ENOENT);
    EXPECT_FALSE(e.neterr);
    EXPECT_FALSE(wa.NETERR());
}

TEST(WorkAreas, ATableHeldElsewhereIsRefusedAsANetworkError) {
    ScratchDir dir;
    WorkAreas wa;
    make_table(wa, "HELP.DAT");
    {
        Holder other(dir / "HELP.DAT");
        SystemError e = use_error(wa, "help.dat");
        EXPECT_EQ(e.cls, ErrorClass::Open);
        EXPECT_EQ(e.model, "USE");
        EXPECT_TRUE(e.neterr);
        EXPECT_TRUE(wa.NETERR());
        // While the lock is held, create and a read-only USE of the same file are refused too.
        EXPECT_THROW(wa.create("HELP.DAT", {{"B", 'C', 1, 0}}), SystemError);
        EXPECT_THROW(wa.USE("help.dat", {}, OpenMode::ReadOnly), SystemError);
    }
    wa.USE("HELP.DAT");
    // After the Holder's scope ends, the lock is gone: USE succeeds and NETERR is cleared.
    EXPECT_FALSE(wa.NETERR());
    // Exclusive within the program too: a second area cannot open it.
    wa.select(2);
    EXPECT_TRUE(use_error(wa, "HELP.DAT").neterr);
}

TEST(WorkAreas, ReadOnlyTablesOpenForReadingOnly) {
    ScratchDir dir;
    WorkAreas wa;
    make_table(wa, "TIPSMITH.DAT");
    chmod("TIPSMITH.DAT", 0444);
    // Root can open a 0444 file for writing, so the refusal is checked only for other users. For
    // them the default mode fails with EACCES and is flagged as a network error.
    if (geteuid() != 0) {
        SystemError e = use_error(wa, "TIPSMITH.DAT");
        EXPECT_TRUE(e.neterr);
        EXPECT_EQ(e.os_error, EACCES);
    }
    wa.USE("TIPSMITH.DAT", "HELP", OpenMode::ReadOnly);
    Table& t = wa.current();
    EXPECT_EQ(t.LASTREC(), 1);
    EXPECT_THROW(t.REPLACE("A", "x"), SystemError);
    EXPECT_THROW(t.APPEND_BLANK(), SystemError);
    EXPECT_THROW(t.DELETE(), SystemError);
}

}  // namespace
}  // namespace tipsmith
