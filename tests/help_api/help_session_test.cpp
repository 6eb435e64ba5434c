// The help of a directory as the C interface gives it, driven headlessly:
// the outcomes, the topic shown, the errors in words, the options.
#include "help_api/help_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/cp437.h"
#include "platform/console/keys.h"
#include "platform/tables/file_names.h"
#include "runtime/command_line.h"
#include "support/recording_backend.h"
#include "support/temp_dir.h"
#include "viewer_fixture.h"

namespace tipsmith {
namespace {

using testing::numbered_topics;
using testing::RecordingBackend;
using testing::TempDir;
using testing::write_help_dat;

// Three topics, "Topic 1".."Topic 3" with keys "k1".."k3", in a directory of their own.
struct HelpDir : ::testing::Test {
    // The constructor runs before every test, so each test starts with a freshly written
    // three-topic database.
    HelpDir() { write_help_dat(dir / "HELP.DAT", numbered_topics(3)); }

    // Runs one session on the shared recording backend with the given keys queued, then keeps the
    // session's error and topic for the test to check. path defaults to the fixture's directory.
    HelpOutcome show(const char* context, const std::vector<int>& keys,
                     const char* path = nullptr) {
        HelpSession session(path ? path : dir.path().c_str());
        backend.keys(keys);
        const HelpOutcome r = session.show_on(backend, context);
        error = session.error();
        topic = session.topic();
        return r;
    }

    // The heading text of the page window on the last screen shown.
    std::string page_title() const {
        std::string t;
        // Reads row 4, columns 4 through 37, of the last presented screen and cuts trailing
        // blanks. An all-blank row gives "", because npos + 1 wraps to 0.
        for (int c = 4; c < 38; ++c) t += static_cast<char>(backend.last_presented.cells[4][c].ch);
        return t.substr(0, t.find_last_not_of(' ') + 1);
    }

    TempDir dir{"ts_help_api"};
    RecordingBackend backend;
    std::string error, topic;
};

TEST_F(HelpDir, OutcomeAndTopicFollowWhatTheUserSaw) {
    // Exactly kMaxContext characters long. No topic has that key, so this context ends in the menu
    // with no error.
    const std::string longest(kMaxContext, 'x');
    struct Case {
        const char* context;
        std::vector<int> keys;
        HelpOutcome outcome;
        std::string topic;
    };
    // The topic reported is the last one the user viewed, not the one the context named: k1
    // followed by two PgDn ends on Topic 3. kMenu with a topic means a topic was opened from the
    // menu, here Down then Enter picks the second one. An empty or null context goes straight to
    // the menu.
    const Case cases[] = {
        {"k2", {key::kEsc}, HelpOutcome::kShown, "Topic 2"},
        {"k1", {key::kPgDn, key::kPgDn, key::kEsc}, HelpOutcome::kShown, "Topic 3"},
        {"k3", {key::kAltF1, key::kEsc}, HelpOutcome::kShown, "Topic 3"},
        {"none", {key::kEsc}, HelpOutcome::kMenu, ""},
        {"none", {key::kDown, key::kEnter, key::kEsc}, HelpOutcome::kMenu, "Topic 2"},
        {"", {key::kEsc}, HelpOutcome::kMenu, ""},
        {nullptr, {key::kEsc}, HelpOutcome::kMenu, ""},
        {longest.c_str(), {key::kEsc}, HelpOutcome::kMenu, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context ? c.context : "(null)");
        EXPECT_EQ(show(c.context, c.keys), c.outcome);
        EXPECT_EQ(topic, c.topic);
        EXPECT_EQ(error, "");
        EXPECT_EQ(backend.pending(), 0u);  // help read every key and no more
    }
}

TEST_F(HelpDir, ShowsTheTopicPageAndGivesTheHostsScreenBack) {
    HelpSession session(dir.path().c_str());
    Screen host;
    // Each cell gets a character and attribute that change with its row and column. Cell (0,0) is
    // 'A' with attribute 0, and cell (24,79) is 'A' + 103 % 26 = 'Z' with attribute 16*0 + 79 % 16
    // = 15, so the two corners start with different attributes.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            host.cells[r][c] = Cell{static_cast<std::uint8_t>('A' + (r + c) % 26),
                                    static_cast<std::uint8_t>(16 * (r % 8) + c % 16)};
    backend.keys({key::kEsc});
    ASSERT_EQ(session.show_on(backend, "k2", &host), HelpOutcome::kShown);
    ASSERT_FALSE(backend.frames.empty());
    const Screen& open = backend.frames.front();
    EXPECT_EQ(page_title(), "Topic 2");
    // Outside the help window the host's characters stay, toned down to one attribute.
    EXPECT_EQ(open.cells[0][0].ch, host.cells[0][0].ch);
    EXPECT_EQ(open.cells[24][79].ch, host.cells[24][79].ch);
    EXPECT_EQ(open.cells[0][0].attr, open.cells[24][79].attr);
    EXPECT_NE(host.cells[0][0].attr, host.cells[24][79].attr);
}

TEST_F(HelpDir, ADirectoryWithOrWithoutItsSlashIsTheSame) {
    const std::string with_slash = dir.path() + "/";
    // Both spellings must open the same directory: the same outcome and the same 3 topics.
    for (const std::string& path : {dir.path(), with_slash}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(show("k1", {key::kEsc}, path.c_str()), HelpOutcome::kShown);
        EXPECT_EQ(HelpSession(path.c_str()).topics(), 3);
    }
}

TEST_F(HelpDir, DirectoriesThatCannotHoldHelpAreToldInWords) {
    TempDir empty{"ts_help_api_empty"};
    const std::string missing = dir / "missing";
    // The HELP.DAT itself, passed where a directory is expected.
    const std::string file = dir / "HELP.DAT";
    struct Case {
        const char* path;
        HelpOutcome outcome;
        std::string words;  // in the error
    };
    // Every case counts 0 topics and presents nothing. Only the empty directory gives kNoHelp; the
    // others give kError.
    const Case cases[] = {
        {missing.c_str(), HelpOutcome::kError, "does not exist"},
        {file.c_str(), HelpOutcome::kError, "is a file, not a directory"},
        {nullptr, HelpOutcome::kError, "no help directory"},
        {empty.path().c_str(), HelpOutcome::kNoHelp, "no HELP.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        HelpSession session(c.path);
        EXPECT_EQ(session.topics(), 0);
        EXPECT_EQ(session.show_on(backend, "k1"), c.outcome);
        EXPECT_NE(session.error().find(c.words), std::string::npos) << session.error();
        EXPECT_EQ(backend.presents, 0);  // nothing shown
    }
}

TEST_F(HelpDir, AnUnreadableDirectoryIsAnErrorForAnOrdinaryUser) {
    // Mode 0 takes away read access. The check runs in a child so that, under root (which mode
    // bits do not stop), the child can first switch to another user.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Exit code 99 when the switch fails, so a root run that could not drop privileges fails
        // instead of passing for the wrong reason.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        HelpSession session(dir.path().c_str());
        RecordingBackend b;
        const bool ok = session.show_on(b, "k1") == HelpOutcome::kError &&
                        session.error().find("cannot be read") != std::string::npos &&
                        b.presents == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(HelpDir, ADamagedDatabaseIsAnErrorAndStaysAsItWas) {
    const std::string path = dir / "HELP.DAT";
    // The three-topic database read whole, so that a prefix of it can be cut for the first damaged
    // case.
    const std::string whole = MEMOREAD(path);
    const std::vector<std::string> damaged = {
        whole.substr(0, 20),                // cut inside the header
        std::string(whole.size(), '\xff'),  // nothing of a table
        "",                                 // empty
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(MEMOWRIT(path, bytes));
        HelpSession session(dir.path().c_str());
        EXPECT_EQ(session.topics(), 0);
        EXPECT_NE(session.error(), "");
        // A database that cannot be read gives 0 topics and an error both on opening and on
        // showing.
        EXPECT_EQ(session.show_on(backend, "k1"), HelpOutcome::kError);
        EXPECT_NE(session.error(), "");
        // A failed read must leave the file's bytes exactly as they were written.
        EXPECT_EQ(MEMOREAD(path), bytes);
    }
}

TEST_F(HelpDir, TopicsFollowTheDatabaseAsItIsNow) {
    // topics() reads the database at every call: 3 now, then 7 after the rewrite.
    HelpSession session(dir.path().c_str());
    EXPECT_EQ(session.topics(), 3);
    write_help_dat(dir / "HELP.DAT", numbered_topics(7));
    EXPECT_EQ(session.topics(), 7);
    // Help shown from the same session reads the new topics too.
    backend.keys({key::kEsc});
    EXPECT_EQ(session.show_on(backend, "k6"), HelpOutcome::kShown);
    EXPECT_EQ(session.topic(), "Topic 6");
    write_help_dat(dir / "HELP.DAT", numbered_topics(2));
    backend.keys({key::kEsc});
    // With only two topics left, k6 no longer names a topic, so the same session falls back to the
    // menu.
    EXPECT_EQ(session.show_on(backend, "k6"), HelpOutcome::kMenu);
    ASSERT_EQ(::unlink((dir / "HELP.DAT").c_str()), 0);
    // Once HELP.DAT is removed, the count is 0 and showing help gives kNoHelp rather than an
    // error.
    EXPECT_EQ(session.topics(), 0);
    EXPECT_EQ(session.show_on(backend, "k1"), HelpOutcome::kNoHelp);
}

TEST_F(HelpDir, OptionsAreTakenAsTheCommandLineWritesThem) {
    struct Case {
        const char* name;
        const char* value;
        int result;
        std::string words;  // in the error ("" when none)
        std::function<bool(const Settings&)> holds;
    };
    // Names and ON/OFF values match in any letter case. A refused value leaves the setting at its
    // default: MOUSE=NONE leaves MOUSE on and EXPLINCR=-1 leaves 1. EXPLSPEED=400 is accepted but
    // capped at kMaxExplodeDelay. PATH belongs to the command line, not to a session's options.
    const Case cases[] = {
        {"MONO", "ON", 0, "", [](const Settings& s) { return s.MONO; }},
        {"mono", "off", 0, "", [](const Settings& s) { return !s.MONO; }},
        {"EXPLODE", "OFF", 0, "", [](const Settings& s) { return !s.EXPLODE; }},
        {"SHADOW", "Off", 0, "", [](const Settings& s) { return !s.SHADOW; }},
        {"Mouse", "OFF", 0, "", [](const Settings& s) { return !s.MOUSE; }},
        {"MOUSE", "NONE", -1, "MOUSE", [](const Settings& s) { return s.MOUSE; }},
        {"EXPLINCR", "3", 0, "", [](const Settings& s) { return s.EXPL_IN == 3; }},
        {"EXPLSPEED", "400", 0, "",
         [](const Settings& s) { return s.EXPL_DL == kMaxExplodeDelay; }},
        {"CHARSET", "utf8", 0, "", [](const Settings& s) { return s.CHARSET == Charset::UTF8; }},
        {"MONO", "YES", -1, "MONO", [](const Settings& s) { return !s.MONO; }},
        {"EXPLINCR", "-1", -1, "EXPLINCR", [](const Settings& s) { return s.EXPL_IN == 1; }},
        {"CHARSET", "latin1", -1, "latin1",
         [](const Settings& s) { return s.CHARSET == Charset::AUTO; }},
        {"PATH", "/tmp", -1, "unknown option \"PATH\"", [](const Settings&) { return true; }},
        {"COLOUR", "ON", -1, "COLOUR", [](const Settings&) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // A fresh session for each case, so every setting is checked against its default.
        HelpSession session(dir.path().c_str());
        EXPECT_EQ(session.option(c.name, c.value), c.result);
        if (c.words.empty())
            EXPECT_EQ(session.error(), "");
        else
            EXPECT_NE(session.error().find(c.words), std::string::npos) << session.error();
        EXPECT_TRUE(c.holds(session.settings()));
    }
}

TEST_F(HelpDir, MonoAndNoExplodeReachTheWindows) {
    HelpSession session(dir.path().c_str());
    ASSERT_EQ(session.option("MONO", "ON"), 0);
    ASSERT_EQ(session.option("EXPLODE", "OFF"), 0);
    backend.keys({key::kEsc});
    ASSERT_EQ(session.show_on(backend, "k1"), HelpOutcome::kShown);
    // Without the opening effect the page window is whole on the first screen,
    // in the monochrome palette's border colour (112: black on white).
    const Screen& first = backend.frames.front();
    EXPECT_EQ(first.cells[3][2].ch, 0xC9);
    EXPECT_EQ(first.cells[3][2].attr, 112);
}

}  // namespace
}  // namespace tipsmith
