#include "viewer/topic_index.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/console/keys.h"
#include "platform/tables/file_names.h"
#include "viewer_fixture.h"

namespace tipsmith {
namespace {

using testing::numbered_topics;
using testing::ViewerTest;

TEST_F(ViewerTest, IndexStateAsStored) {
    struct Case {
        int topics, st_rec;
    };
    for (const Case c : {Case{0, 1}, Case{5, 1}, Case{16, 1}, Case{17, 2}, Case{18, 2}, Case{35, 2},
                         Case{36, 3}}) {
        SCOPED_TRACE(c.topics);
        load(numbered_topics(c.topics, 1));
        EXPECT_EQ(rt.index.NO_PAGES, c.topics);
        EXPECT_EQ(rt.index.NO_TOPICS, c.topics);
        EXPECT_EQ(rt.index.ST_REC, c.st_rec);
        ASSERT_EQ(rt.index.TOPIC.size(), static_cast<std::size_t>(c.topics));
        if (c.topics > 0) {
            EXPECT_EQ(
                rt.index.TOPIC.back().substr(0, 9),
                "Topic " + std::to_string(c.topics) + std::string(c.topics < 10 ? 2 : 1, ' '));
        }
    }
}

TEST_F(ViewerTest, TopicNamesLoseLeadingBlanksOnly) {
    load({{"   Indented", "a", {}}, {"Short", "b", {}}, {"", "c", {}}});
    ASSERT_EQ(rt.index.TOPIC.size(), 3u);
    EXPECT_EQ(rt.index.TOPIC[0], "Indented" + std::string(24, ' '));
    EXPECT_EQ(rt.index.TOPIC[1], "Short" + std::string(30, ' '));
    EXPECT_EQ(rt.index.TOPIC[2], "");
}

TEST_F(ViewerTest, LoadLeavesTheDatabaseClosedAndTheAreaOfEntrySelected) {
    testing::write_help_dat("HELP.DAT", numbered_topics(2));
    areas.select(3);
    areas.USE("HELP.DAT");  // help open in a work area of the caller's
    areas.select(7);
    LDHELPMU(rt, false);
    EXPECT_EQ(areas.SELECT(), 7);
    EXPECT_EQ(areas.SELECT("HELP"), 0);
    EXPECT_FALSE(areas.in_use(3));
    EXPECT_EQ(rt.index.NO_TOPICS, 2);
    EXPECT_TRUE(FILE("palette.hlp"));  // the palette was loaded first
}

TEST_F(ViewerTest, OwnHelpUsesTheBuiltInPaletteAndNeedsNoWriteAccess) {
    testing::write_help_dat("TIPSMITH.DAT", numbered_topics(4));
    ASSERT_EQ(::chmod("TIPSMITH.DAT", 0444), 0);
    LDHELPMU(rt, true);
    EXPECT_EQ(rt.index.NO_TOPICS, 4);
    EXPECT_FALSE(FILE("palette.hlp"));
    EXPECT_EQ(rt.display.HELP_ATTR[0], 113);
}

// Holds the help database with an exclusive lock through a descriptor of
// its own, as another process would, until release().
struct Holder {
    explicit Holder(const std::string& path) : fd(::open(path.c_str(), O_RDWR)) {
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~Holder() { release(); }
    void release() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int fd;
};

struct UseHelpTest : ViewerTest {
    UseHelpTest() {
        testing::write_help_dat("HELP.DAT", numbered_topics(3));
        con.say(12, 30, "caller's text");
    }
    bool box_shown(const Screen& s) const {
        return testing::text_at(s, 11, 29, 21) == "HELP file unavailable" &&
               testing::text_at(s, 13, 29, 21) == "Press <Esc> to abort," &&
               testing::text_at(s, 14, 28, 23) == "<Spacebar> to try again" &&
               testing::text_at(s, 10, 26, 27) == "┌─────────────────────────┐" &&
               testing::text_at(s, 15, 26, 27) == "└─────────────────────────┘";
    }
};

TEST_F(UseHelpTest, HeldFileIsTriedSixTimesThenTheBoxAsks) {
    Holder holder("HELP.DAT");
    const Screen before = con.screen();
    // Five one-second waits pass, then the box: try again once, then give up.
    const std::vector<int> waits(5, ScriptedBackend::kTimeout);
    backend.keys(waits);
    backend.keys({' '});
    backend.keys(waits);
    backend.keys({key::kEsc});
    EXPECT_FALSE(USEHELP(rt, false));
    EXPECT_FALSE(areas.in_use());
    EXPECT_EQ(backend.clock_ms, 10'000);  // two rounds of five one-second waits
    int boxes = 0;
    for (const Screen& s : backend.frames) boxes += box_shown(s);
    EXPECT_EQ(boxes, 2);
    EXPECT_TRUE(con.screen().cells == before.cells);  // the box's rectangle is put back
}

TEST_F(UseHelpTest, AKeyShortensAWaitAndIsUsedUp) {
    Holder holder("HELP.DAT");
    backend.keys({'a', 'b', ScriptedBackend::kTimeout, ScriptedBackend::kTimeout,
                  ScriptedBackend::kTimeout, key::kEsc});
    EXPECT_FALSE(USEHELP(rt, false));
    EXPECT_EQ(backend.clock_ms, 3'000);
    EXPECT_EQ(backend.pending(), 0u);
}

TEST_F(UseHelpTest, OpensOnceTheOtherHolderLetsGo) {
    Holder holder("HELP.DAT");
    // The first wait is answered by a key; the holder lets go before the third try.
    int reads = 0;
    struct Releaser : ScriptedBackend {
        Holder& h;
        int& reads;
        Releaser(Holder& holder, int& r) : h(holder), reads(r) {}
        int read_key(int timeout_ms) override {
            if (++reads == 2) h.release();
            return ScriptedBackend::read_key(timeout_ms);
        }
    } releaser(holder, reads);
    Console con2(releaser);
    Runtime rt2(con2, areas);
    EXPECT_TRUE(USEHELP(rt2, false));
    EXPECT_EQ(areas.current().alias(), "HELP");
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(releaser.clock_ms, 2'000);
    // The file is whole: it reads as before.
    EXPECT_EQ(areas.current().LASTREC(), 1 + 3 + 3 * 4);
}

TEST_F(UseHelpTest, AfterGivingUpTheIndexStaysAsItWas) {
    LDHELPMU(rt, false);
    std::vector<std::string> before = rt.index.TOPIC;
    testing::write_help_dat("HELP.DAT", numbered_topics(8));
    Holder holder("HELP.DAT");
    backend.keys({key::kEsc});
    LDHELPMU(rt, false);
    EXPECT_EQ(rt.index.NO_TOPICS, 3);
    EXPECT_EQ(rt.index.TOPIC, before);
    holder.release();
    LDHELPMU(rt, false);
    EXPECT_EQ(rt.index.NO_TOPICS, 8);
}

// Runs `check` as an ordinary user: in a child process that drops root when
// the tests run as root. Its result is the check's (0 for success).
int as_ordinary_user(const std::function<int()>& check) {
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        ::_exit(check());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 98;
    return WEXITSTATUS(status);
}

// A help directory that the user may read but not write, with a palette whose
// help-body colour (31) differs from the one HELP.DAT was tagged with (126).
struct ReadOnlyHelp : ViewerTest {
    ReadOnlyHelp() {
        testing::write_help_dat("HELP.DAT", numbered_topics(3));
        MEMOWRIT("palette.hlp", std::string{113, 94, 127, 111, 63, 31, 7, 26});
        stored = MEMOREAD("HELP.DAT");
        EXPECT_EQ(::chmod("HELP.DAT", 0444), 0);
        EXPECT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    }
    ~ReadOnlyHelp() override { ::chmod(dir.path().c_str(), 0755); }
    std::string stored;
};

TEST_F(ReadOnlyHelp, OpensAndShowsTheStoredColoursWithoutReTagging) {
    const int result = as_ordinary_user([&] {
        if (!USEHELP(rt, false)) return 1;
        areas.close();
        LDHELPMU(rt, false);
        if (rt.index.NO_TOPICS != 3) return 2;
        if (rt.display.HEAD_TAG != "#~$~$" || rt.display.DEF_ATTR != 126) return 3;
        if (rt.display.HELP_ATTR[5] != 31) return 4;  // the windows take the palette
        if (backend.clock_ms != 0) return 5;          // no waiting for a lock
        return 0;
    });
    EXPECT_EQ(result, 0) << "1: not opened, 2: no index, 3: tag not the stored one, "
                            "4: palette not loaded, 5: waited, 99: no user to be";
    EXPECT_EQ(MEMOREAD("HELP.DAT"), stored);
}

// A file the user may not read does not wait for a holder that is not
// there: the box asks at once and says why.
TEST_F(UseHelpTest, ARefusalOtherThanAHoldIsNamedInTheBoxAtOnce) {
    ASSERT_EQ(::chmod("HELP.DAT", 0), 0);
    const int result = as_ordinary_user([&] {
        backend.keys({key::kEsc});
        if (USEHELP(rt, false)) return 1;
        if (backend.clock_ms != 0) return 2;
        const Screen& asked = backend.frames.back();
        if (!box_shown(asked)) return 3;
        if (testing::text_at(asked, 12, 27, 25) != "    Permission denied    ") return 4;
        return 0;
    });
    EXPECT_EQ(result, 0) << "1: opened, 2: waited, 3: no box, 4: no reason, 99: no user to be";
}

TEST_F(UseHelpTest, ReadersShareTheDatabaseAndAWriterWaitsForThem) {
    const int reader = ::open("HELP.DAT", O_RDONLY);
    ASSERT_EQ(::flock(reader, LOCK_SH | LOCK_NB), 0);
    // A palette change that would re-tag is left for later while a reader
    // has it open: the help is shown as stored.
    MEMOWRIT("palette.hlp", std::string{113, 94, 127, 111, 63, 31, 7, 26});
    const std::string stored = MEMOREAD("HELP.DAT");
    LDHELPMU(rt, false);
    EXPECT_EQ(rt.index.NO_TOPICS, 3);
    EXPECT_EQ(rt.display.HEAD_TAG, "#~$~$");
    EXPECT_EQ(MEMOREAD("HELP.DAT"), stored);
    EXPECT_TRUE(USEHELP(rt, false));
    EXPECT_TRUE(areas.current().read_only());
    EXPECT_EQ(backend.clock_ms, 0);
    areas.close();

    // A writer is kept out while a reader has it, and waits like a reader.
    backend.keys(std::vector<int>(5, ScriptedBackend::kTimeout));
    backend.keys({key::kEsc});
    EXPECT_FALSE(USEHELP(rt, false, OpenMode::Exclusive));
    EXPECT_EQ(backend.clock_ms, 5'000);
    ::close(reader);
    EXPECT_TRUE(USEHELP(rt, false, OpenMode::Exclusive));
}

TEST_F(ViewerTest, F1ReloadsTheIndexOfADatabaseCompiledAgain) {
    load(numbered_topics(7));
    ASSERT_EQ(rt.index.NO_TOPICS, 7);
    testing::write_help_dat("HELP.DAT", numbered_topics(2));
    press_f1({key::kEsc});  // no topic holds the key: the menu
    EXPECT_EQ(rt.index.NO_TOPICS, 2);
    ASSERT_GT(shot_count(), 0u);
    const Screen& menu = shot(0);
    bool second = false, third = false;
    for (int r = 0; r < kRows; ++r) {
        second |= testing::trimmed_row(menu, r).find("Topic 2") != std::string::npos;
        third |= testing::trimmed_row(menu, r).find("Topic 3") != std::string::npos;
    }
    EXPECT_TRUE(second);
    EXPECT_FALSE(third);
    // Unchanged, it is not read again.
    rt.index.TOPIC[0] = "Kept";
    press_f1({key::kEsc});
    EXPECT_EQ(rt.index.TOPIC[0], "Kept");
}

}  // namespace
}  // namespace tipsmith
