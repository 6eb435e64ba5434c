// The C interface's calls that need no terminal, through the shared library
// as a C host links it: the outcomes and errors of a handle, NULL handles,
// and the refusals of both routes when there is no terminal or no curses.
#include "tipsmith/help.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"
#include "viewer_fixture.h"

namespace {

using tipsmith::testing::numbered_topics;
using tipsmith::testing::TempDir;

// Standard input (and output) on /dev/null while it lives.
class NoTerminal {
  public:
    // Descriptors 0 and 1 are copied first so the destructor can put them back. Both then point at
    // /dev/null, so neither one is a terminal.
    NoTerminal() : in_(::dup(0)), out_(::dup(1)) {
        const int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, 0);
        ::dup2(null_fd, 1);
        ::close(null_fd);
    }
    // Each saved descriptor is restored with dup2 before its copy is closed.
    ~NoTerminal() {
        ::dup2(in_, 0);
        ::dup2(out_, 1);
        ::close(in_);
        ::close(out_);
    }

  private:
    int in_, out_;
};

// Members are initialised before the constructor body runs, so h is opened on dir before the body
// writes the four-topic HELP.DAT. The checks below still count 4 topics, so the handle reads the
// database when each call is made.
struct CHelp : ::testing::Test {
    CHelp() { tipsmith::testing::write_help_dat(dir / "HELP.DAT", numbered_topics(4)); }
    // Runs after every test. The null-handle test shows that closing NULL is accepted.
    ~CHelp() override { tipsmith_help_close(h); }
    TempDir dir{"ts_help_c"};
    tipsmith_help* h = tipsmith_help_open(dir.path().c_str());
};

TEST_F(CHelp, AHandleCountsTopicsAndTakesOptions) {
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(tipsmith_help_topics(h), 4);
    // A fresh handle has no error and no topic yet.
    EXPECT_STREQ(tipsmith_help_error(h), "");
    EXPECT_STREQ(tipsmith_help_topic(h), "");
    // tipsmith_help_option returns 0 when it accepts an option and -1 when it refuses one. A
    // refusal leaves words in the error, and for SHADE those words name the option.
    EXPECT_EQ(tipsmith_help_option(h, "EXPLODE", "OFF"), 0);
    EXPECT_STREQ(tipsmith_help_error(h), "");
    EXPECT_EQ(tipsmith_help_option(h, "SHADE", "OFF"), -1);
    EXPECT_NE(std::string(tipsmith_help_error(h)).find("SHADE"), std::string::npos);
    // A NULL value is refused as well.
    EXPECT_EQ(tipsmith_help_option(h, "MONO", nullptr), -1);
    EXPECT_NE(std::string(tipsmith_help_error(h)), "");
}

TEST_F(CHelp, BothRoutesRefuseWithoutATerminalOrCurses) {
    // From here on, stdin and stdout are not terminals. tipsmith_help_show refuses with "not a
    // terminal", and the curses route refuses with "no curses screen".
    NoTerminal none;
    EXPECT_EQ(tipsmith_help_show(h, "k1"), TIPSMITH_ERROR);
    EXPECT_NE(std::string(tipsmith_help_error(h)).find("not a terminal"), std::string::npos);
    EXPECT_EQ(tipsmith_help_show_curses(h, "k1"), TIPSMITH_ERROR);
    EXPECT_NE(std::string(tipsmith_help_error(h)).find("no curses screen"), std::string::npos);
    // A refusal that needs no terminal comes first.
    EXPECT_EQ(tipsmith_help_show(h, std::string(TIPSMITH_CONTEXT_MAX + 1, 'k').c_str()),
              TIPSMITH_ERROR);
    EXPECT_NE(std::string(tipsmith_help_error(h)).find("context"), std::string::npos);
    // With no HELP.DAT, both routes report TIPSMITH_NO_HELP even without a terminal, so a missing
    // database is found before the terminal is checked.
    TempDir empty{"ts_help_c_empty"};
    tipsmith_help* none_there = tipsmith_help_open(empty.path().c_str());
    EXPECT_EQ(tipsmith_help_show(none_there, "k1"), TIPSMITH_NO_HELP);
    EXPECT_EQ(tipsmith_help_show_curses(none_there, "k1"), TIPSMITH_NO_HELP);
    tipsmith_help_close(none_there);
}

// Every call accepts a NULL handle. It gets an error status, 0 topics, an empty topic and a
// non-empty error text, and close does nothing.
TEST(CHelpNull, ANullHandleIsAnErrorNeverACrash) {
    EXPECT_EQ(tipsmith_help_show(nullptr, "x"), TIPSMITH_ERROR);
    EXPECT_EQ(tipsmith_help_show_curses(nullptr, "x"), TIPSMITH_ERROR);
    EXPECT_EQ(tipsmith_help_option(nullptr, "MONO", "ON"), -1);
    EXPECT_EQ(tipsmith_help_topics(nullptr), 0);
    EXPECT_STREQ(tipsmith_help_topic(nullptr), "");
    EXPECT_NE(std::string(tipsmith_help_error(nullptr)), "");
    tipsmith_help_close(nullptr);
    // Opening with a NULL path still gives a handle. Showing help from it fails with an error that
    // names NULL.
    tipsmith_help* h = tipsmith_help_open(nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(tipsmith_help_show(h, "x"), TIPSMITH_ERROR);
    EXPECT_NE(std::string(tipsmith_help_error(h)).find("NULL"), std::string::npos);
    tipsmith_help_close(h);
}

}  // namespace
