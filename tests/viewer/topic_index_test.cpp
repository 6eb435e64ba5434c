#include "viewer/topic_index.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST_F(UseHelpTest, ReadOnlyFileCountsAsHeld) {
    ASSERT_EQ(::chmod("HELP.DAT", 0444), 0);
    backend.keys(std::vector<int>(5, ScriptedBackend::kTimeout));
    backend.keys({key::kEsc});
    if (::geteuid() != 0) {
        EXPECT_FALSE(USEHELP(rt, false));
        EXPECT_EQ(backend.clock_ms, 5'000);
        return;
    }
    // Root may write any file: the open is tried as an ordinary user.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const bool opened = USEHELP(rt, false);
        ::_exit(opened ? 1 : backend.clock_ms == 5'000 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: not tried six times, 3: no user to be";
}

}  // namespace
}  // namespace tipsmith
