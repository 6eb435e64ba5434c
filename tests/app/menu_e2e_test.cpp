// Options 3 and 5 of the real program in a real terminal (tmux): the keys,
// the status line and the files they leave.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "../helpdb/help_dir.h"
#include "support/command.h"

namespace tipsmith {
namespace {

using testing::HelpDir;
using testing::pad;
using testing::run_command;

class Tmux {
  public:
    Tmux(const std::string& dir, const std::string& args)
        : name_("ts_helpdb_e2e_" + std::to_string(::getpid())) {
        run_command("tmux new-session -d -s " + name_ + " -x 80 -y 25 \"cd '" + dir +
                    "' && TERM=xterm-256color '" TIPSMITH_BIN "' " + args + "\"");
    }
    ~Tmux() { run_command("tmux kill-session -t " + name_ + " 2>/dev/null"); }

    void keys(const std::string& keys) { run_command("tmux send-keys -t " + name_ + " " + keys); }
    std::string screen() { return run_command("tmux capture-pane -p -t " + name_).output; }
    // Waits up to five seconds for `text` to be on the screen.
    bool shows(const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    std::string name_;
};

TEST(MenuInTmux, MakeHelpFileThenRewriteText) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tmux";
    HelpDir d;
    d.write("HELP.TXT", "#$$First topic                       k1\r\nbody\r\n");
    Tmux t(d.dir, "FRAG=OFF");
    ASSERT_TRUE(t.shows("Quit")) << t.screen();

    t.keys("Down Down Enter");
    ASSERT_TRUE(t.shows("Create HELP.DAT (Y/-)?")) << t.screen();
    t.keys("y");
    ASSERT_TRUE(t.shows("HELP.DAT created.  Press <Spacebar> to continue.")) << t.screen();
    EXPECT_EQ(d.read("HELP.DAT")[96], '\0');
    EXPECT_EQ(d.records("HELP.DAT").size(), 4u);

    // Keys typed ahead are dropped after the option: wait for the menu.
    t.keys("Space");
    ASSERT_TRUE(t.shows("Use ONLY if HELP.TXT has been altered")) << t.screen();
    t.keys("Down Down Enter");
    ASSERT_TRUE(t.shows("Rewrite HELP.TXT from HELP.DAT (Y/-)?")) << t.screen();
    t.keys("y");
    ASSERT_TRUE(t.shows("HELP.TXT rewritten.  Press <Spacebar> to continue.")) << t.screen();
    EXPECT_EQ(d.read("help.bak"), "#$$First topic                       k1\r\nbody\r\n");
    EXPECT_EQ(d.read("HELP.TXT"), pad("#$$First topic                       k1", 150) + "\r\n" +
                                      pad("body", 150) + "\r\n");
    t.keys("Space q");
}

}  // namespace
}  // namespace tipsmith
