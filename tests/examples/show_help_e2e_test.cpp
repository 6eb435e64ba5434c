// Hosts that hand the terminal to the library with tipsmith_help_show: the
// C host of examples/show-help and the Python host of examples/python-ctypes
// (ctypes over the installed libtipsmith-help.so.1), on the same cases,
// with the same outcomes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installed_package.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

// One way of starting a host: the words that come before each case's directory and context, and
// any extra environment for its tmux session.
struct Host {
    const char* name;
    std::vector<std::string> argv;
    std::vector<std::string> env;
};

// The Python host finds the installed shared library through LD_LIBRARY_PATH. The C host runs with
// no extra environment.
std::vector<Host> hosts() {
    return {
        {"C", {installed::show_help_program()}, {}},
        {"Python",
         {"/usr/bin/python3", installed::python_host()},
         {"LD_LIBRARY_PATH=" + installed::library_dir()}},
    };
}

// One run of a host. dir and context are its last two arguments, shows is the text that proves
// help is on screen, and outcome, topic and status are the lines and exit code the host must give
// afterwards.
struct Case {
    const char* what;
    std::string dir;
    std::string context;
    std::string shows;  // what help shows first; empty when nothing is shown
    std::string outcome;
    std::string topic;
    int status;
};

class ShowHelp : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every case runs in a tmux pane, so without tmux the test is skipped rather than failed.
        if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    }
};

TEST_F(ShowHelp, CAndPythonHostsGetTheOutcomes) {
    testing::TempDir empty("ts_show_no_help");
    const std::string form = installed::form_help_dir();
    // Exit status 0 when a topic or the menu was shown, 1 when the directory has no HELP.DAT, and
    // 2 when the directory does not exist.
    const std::vector<Case> cases = {
        {"a context a topic holds", form, "QUANTITY", "How many units of the product",
         "outcome: shown", "topic: Quantity", 0},
        {"a context no topic holds", form, "NO_SUCH_KEY", "HELP TOPICS", "outcome: menu",
         "topic:", 0},
        {"no HELP.DAT", empty.path(), "QUANTITY", "", "outcome: no help", "topic:", 1},
        {"no such directory", empty.path() + "/missing", "QUANTITY", "", "outcome: error",
         "topic:", 2},
    };
    for (const Host& host : hosts()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(host.name) + ": " + c.what);
            std::vector<std::string> argv = host.argv;
            argv.insert(argv.end(), {c.dir, c.context});
            TmuxOptions options;
            options.env = host.env;
            TmuxSession s(argv, options);
            // Only cases that put help on screen wait for it and press Escape to leave. The others
            // must exit without any keys.
            if (!c.shows.empty()) {
                ASSERT_TRUE(s.wait_for_text(c.shows)) << s.capture();
                s.send_keys({"Escape"});
            }
            ASSERT_TRUE(s.wait_exit()) << s.capture();
            const std::vector<std::string> rows = s.rows();
            // Gives the first row that starts with head. When there is none, it gives a marker
            // naming head, so a failed comparison shows which line was missing.
            auto line = [&](const std::string& head) {
                for (const std::string& r : rows)
                    if (r.rfind(head, 0) == 0) return r;
                return std::string("(no line " + head + ")");
            };
            // Only the form's directory holds topics (6). The empty and missing directories both
            // report 0.
            EXPECT_EQ(line("topics:"), c.dir == form ? "topics: 6" : "topics: 0") << s.capture();
            EXPECT_EQ(line("outcome:"), c.outcome) << s.capture();
            EXPECT_EQ(line("topic:"), c.topic) << s.capture();
            // A reason in words exactly when nothing was shown.
            EXPECT_EQ(line("error:") == "error:", c.status == 0) << s.capture();
            EXPECT_EQ(s.exit_status(), c.status) << s.capture();
            // After the host exits, the terminal settings must be back, and tmux must report the
            // alternate screen off and the cursor flag set: "0 1".
            EXPECT_EQ(s.tty_restored(), true);
            EXPECT_EQ(s.display("#{alternate_on} #{cursor_flag}"), "0 1\n");
        }
    }
}

}  // namespace
}  // namespace tipsmith::e2e
