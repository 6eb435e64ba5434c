// `tipsmith view` of the installed package, run as a host runs it: the
// topic of a context or the topic menu until the user leaves (exit 0), a
// message on stderr and exit 1 without a usable HELP.DAT, exit 2 for a
// command line it cannot use.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installed_package.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

class View : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each case runs in a tmux pane, so without tmux the test is skipped.
        if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    }
    // The installed `tipsmith view` with `words`, its stderr into `err`.
    static std::vector<std::string> view(const std::vector<std::string>& words,
                                         const std::string& err) {
        // $0 is the installed program and each word is passed as $1, $2 and so on, so no word is
        // split or reparsed by the shell. For example, two words give: exec "$0" view "$1" "$2".
        // exec makes the session's exit status the program's own.
        std::string cmd = "exec \"$0\" view";
        for (std::size_t i = 0; i < words.size(); ++i) cmd += " \"$" + std::to_string(i + 1) + "\"";
        // Stderr goes to a file, so the pane shows only screen output and the test can read the
        // message afterwards. Each run's redirect truncates the file, so one file serves every
        // case.
        std::vector<std::string> argv = {"sh", "-c", cmd + " 2>'" + err + "'",
                                         installed::tipsmith_program()};
        argv.insert(argv.end(), words.begin(), words.end());
        return argv;
    }
    // The whole file as a string. It is empty when the file is empty or missing.
    static std::string read(const std::string& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(View, ShowsTheTopicOrTheMenuUntilTheUserLeaves) {
    testing::TempDir scratch("ts_view");
    // PATH= and CONTEXT= are words of the view command line. The second case gives them in another
    // order, with a trailing slash on the directory and MONO=ON added.
    const std::string help = "PATH=" + installed::form_help_dir();
    struct Case {
        std::vector<std::string> words;
        std::string shows;
    };
    // An unknown context falls back to the topic menu, just as having no context does.
    for (const Case& c :
         {Case{{help, "CONTEXT=QUANTITY"}, "How many units of the product"},
          Case{{"CONTEXT=CUST_NAME", help + "/", "MONO=ON"}, "family name"},
          Case{{help}, "HELP TOPICS"}, Case{{help, "CONTEXT=NO_SUCH_KEY"}, "HELP TOPICS"}}) {
        SCOPED_TRACE(c.words[0] + " " + c.shows);
        TmuxSession s(view(c.words, scratch / "err"));
        ASSERT_TRUE(s.wait_for_text(c.shows)) << s.capture();
        s.send_keys({"Escape"});
        ASSERT_TRUE(s.wait_exit()) << s.capture();
        EXPECT_EQ(s.exit_status(), 0);
        // A run that showed help writes nothing to stderr.
        EXPECT_EQ(read(scratch / "err"), "");
        EXPECT_EQ(s.tty_restored(), true);
        EXPECT_EQ(s.display("#{alternate_on} #{cursor_flag}"), "0 1\n");
    }
}

TEST_F(View, SaysWhyOnStderrWhenItCannotShowHelp) {
    testing::TempDir scratch("ts_view");
    testing::TempDir empty("ts_view_empty");
    {
        // A HELP.DAT that holds no table makes the third case a damaged database rather than a
        // missing one.
        std::ofstream damaged(scratch / "HELP.DAT", std::ios::binary);
        damaged << "not a table";
    }
    struct Case {
        std::vector<std::string> words;
        int status;
    };
    // Status 1 for an empty directory, a missing one and a damaged HELP.DAT. Status 2 for CONTEXT
    // with no value and for an unknown option.
    for (const Case& c : {Case{{"PATH=" + empty.path()}, 1},
                          Case{{"PATH=" + empty.path() + "/missing/", "CONTEXT=X"}, 1},
                          Case{{"PATH=" + scratch.path()}, 1},
                          Case{{"PATH=" + installed::form_help_dir(), "CONTEXT"}, 2},
                          Case{{"--no-such-option"}, 2}}) {
        SCOPED_TRACE(c.words[0]);
        TmuxSession s(view(c.words, scratch / "err"));
        ASSERT_TRUE(s.wait_exit()) << s.capture();
        EXPECT_EQ(s.exit_status(), c.status) << s.capture();
        const std::string err = read(scratch / "err");
        EXPECT_NE(err, "");
        // No escape byte on stderr means the message is plain words, not terminal control
        // sequences.
        EXPECT_EQ(err.find('\x1b'), std::string::npos) << "words, not screen output: " << err;
        EXPECT_EQ(s.tty_restored(), true);
        // Even a refusal must leave the alternate screen off.
        EXPECT_EQ(s.display("#{alternate_on}"), "0\n");
    }
}

}  // namespace
}  // namespace tipsmith::e2e
