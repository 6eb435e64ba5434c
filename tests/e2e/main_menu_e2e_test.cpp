// The utility in a real terminal: the title screen and the main menu with
// their texts, positions and colours; arrows move and wrap; "q" leaves with
// status 0 and the terminal given back.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

namespace fs = std::filesystem;

using Colour = SgrColour;

// Reads the row with its SGR escapes and returns a default-constructed Colour when `col` lies past
// the last shown cell, so a short or blank row fails the comparison instead of indexing out of
// range.
Colour colour_at(const TmuxSession& s, int row, int col) {
    std::vector<ShownCell> cells = shown_cells(s.capture_row(row, true));
    return col < static_cast<int>(cells.size()) ? cells[col].colour : Colour{};
}

// The pairs hold SGR foreground and background codes: 97 bright white, 46 cyan, 41 red, 93 bright
// yellow, 40 black. kStatus has the same value as kCurrentLabel, so the status row is expected in
// the current label's colours.
constexpr Colour kCurrentLabel{97, 46};  // white on cyan
constexpr Colour kLeftLabel{97, 41};     // white on red
constexpr Colour kCurrentFrame{93, 40};  // yellow on black
constexpr Colour kStatus{97, 46};

// Each TEST_F gets a fresh fixture, so a test that changes options.term, width or height before
// starting a session does not affect the others.
struct MainMenuE2E : ::testing::Test {
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not available";
        // The program runs in the empty temporary directory, which serves as its help folder.
        options.cwd = dir.path();
    }

    // An empty help directory: the program finds its title image beside itself.
    testing::TempDir dir{"tipsmith_e2e"};
    TmuxOptions options;
};

TEST_F(MainMenuE2E, MenuShowsMovesWrapsAndQuits) {
    TmuxSession s({TIPSMITH_PATH, "FRAG=OFF"}, options);
    // Row 23 is the status line; waiting for option 1's text there makes sure the menu is drawn
    // before the rows and colours are read.
    ASSERT_TRUE(s.wait_for_row(23, "      Tipsmith uses ITSELF to describe its features"))
        << s.capture();
    const std::vector<std::string> rows = s.rows();
    EXPECT_NE(rows[2].find("│ About Tipsmith │"), std::string::npos) << rows[2];
    EXPECT_NE(rows[1].find("┌────────────────┐"), std::string::npos) << rows[1];
    EXPECT_NE(rows[4].find("█  Set Defaults  █"), std::string::npos) << rows[4];
    EXPECT_NE(rows[20].find("Version 1.00"), std::string::npos) << rows[20];
    // The frame on row 1 starts at column 61, so columns 62 and 77 are the padding cells on either
    // side of "About Tipsmith"; checking both shows the whole label, not just its text, is
    // highlighted.
    EXPECT_EQ(colour_at(s, 2, 62), kCurrentLabel);
    EXPECT_EQ(colour_at(s, 2, 77), kCurrentLabel);
    EXPECT_EQ(colour_at(s, 1, 61), kCurrentFrame);
    EXPECT_EQ(colour_at(s, 4, 62), kLeftLabel);
    EXPECT_EQ(colour_at(s, 23, 10), kStatus);

    // Labels sit two rows apart from row 2, so option 7 is on row 2 + 2·6 = 14, and its frame
    // closes on row 15.
    s.send_keys({"Up"});  // wraps to option 7
    ASSERT_TRUE(s.wait_for_row(23, " Finish using Tipsmith.  HELP.DAT should be ready for use"))
        << s.capture();
    EXPECT_EQ(colour_at(s, 14, 62), kCurrentLabel);
    EXPECT_EQ(colour_at(s, 2, 62), kLeftLabel);
    EXPECT_NE(s.rows()[15].find("└────────────────┘"), std::string::npos);

    s.send_keys({"Down"});  // wraps back to option 1
    ASSERT_TRUE(s.wait_for_row(23, "      Tipsmith uses ITSELF to describe its features"))
        << s.capture();
    s.send_keys({"Down"});
    ASSERT_TRUE(s.wait_for_row(23, " Use anytime to change border, index, heading & text colors"))
        << s.capture();
    // Option 2's label is on row 4; column 70 falls inside its text.
    EXPECT_EQ(colour_at(s, 4, 70), kCurrentLabel);

    s.send_keys({"q"});
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
    EXPECT_EQ(s.tty_restored(), true);
    // tmux answers with the pane's alternate-screen flag and cursor flag; "0 1" means the
    // alternate screen was left and the cursor shown again. The trailing newline of the answer is
    // stripped before comparing.
    std::string modes = s.display("#{alternate_on} #{cursor_flag}");
    while (!modes.empty() && modes.back() == '\n') modes.pop_back();
    EXPECT_EQ(modes, "0 1");
}

TEST_F(MainMenuE2E, UnknownTerminalIsRefusedWithOneLine) {
    options.term = "no-such-terminal-type";
    TmuxSession s({TIPSMITH_PATH}, options);
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_NE(s.capture().find("tipsmith: "), std::string::npos) << s.capture();
}

// While the terminal is too small to show anything, q, Esc and Ctrl-C still
// leave, with the terminal given back.
TEST_F(MainMenuE2E, TooSmallTerminalCanBeLeft) {
    struct Case {
        const char* key;
        int status;
    };
    // Each case starts its own 60×20 session, narrower and shorter than the menu needs (it draws
    // to row 23 and column 78). Ctrl-C expects 130 = 128 + SIGINT (2), which the loop checks as
    // exit_signal() == 2 rather than as an exit status.
    for (const Case c : {Case{"q", 0}, Case{"Escape", 0}, Case{"C-c", 130}}) {
        SCOPED_TRACE(c.key);
        options.width = 60;
        options.height = 20;
        TmuxSession s({TIPSMITH_PATH, "FRAG=OFF"}, options);
        ASSERT_TRUE(s.wait_for_text("press q to leave")) << s.capture();
        s.send_keys({c.key});
        ASSERT_TRUE(s.wait_exit()) << s.capture();
        if (c.status > 128) {  // 128 + SIGINT, as a shell reports Ctrl-C
            EXPECT_EQ(s.exit_signal(), c.status - 128);
        } else {
            EXPECT_EQ(s.exit_status(), c.status);
        }
        EXPECT_EQ(s.tty_restored(), true);
    }
}

// Words the command line cannot mean are named, with the usage and status 2.
TEST(CommandLineWords, MisusedWordsGetTheUsage) {
    struct Case {
        const char* words;
        int status;
        const char* said;
    };
    // Every misuse expects status 2, the usage line and the offending word named. The three help
    // forms expect status 0 with the usage; their empty `said` is always found at position 0.
    for (const Case c :
         {Case{"--hlep", 2, "unknown switch \"--hlep\""},
          Case{"compile extra", 2, "\"extra\" is not an option of compile"},
          Case{"rewrite -v", 2, "unknown switch \"-v\""},
          Case{"FRAG=OFF bogus", 2, "\"bogus\" is neither a verb nor an option"},
          Case{"CHARSET=EBCDIC", 2, "\"CHARSET=EBCDIC\" names no character set"},
          Case{"PATH=a/ PATH=b/", 2, "\"PATH=b/\" gives another help folder"},
          Case{"FRAG=OFF help", 0, ""}, Case{"help", 0, ""}, Case{"--help", 0, ""}}) {
        SCOPED_TRACE(c.words);
        // Stdin comes from /dev/null and stderr is merged into stdout, so popen captures both the
        // usage and the complaint.
        const std::string cmd = std::string(TIPSMITH_PATH) + " " + c.words + " </dev/null 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[512];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        // pclose returns a wait status, so WIFEXITED is checked before WEXITSTATUS is read.
        const int rc = ::pclose(p);
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), c.status) << out;
        EXPECT_NE(out.find("usage: tipsmith"), std::string::npos) << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
    }
}

TEST(MainMenuNoTerminal, OutputThatIsNotATerminalIsRefused) {
    // The pid in the file name keeps test runs that happen at the same time from sharing one error
    // file.
    const std::string err =
        (fs::temp_directory_path() / ("tipsmith_e2e_err_" + std::to_string(::getpid()))).string();
    // With stdout sent to /dev/null the output is not a terminal; the program must exit with 1 and
    // write exactly one line to stderr.
    const std::string cmd = std::string(TIPSMITH_PATH) + " FRAG=OFF </dev/null >/dev/null 2>" + err;
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    std::FILE* f = std::fopen(err.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[256] = {};
    int lines = 0;
    while (std::fgets(line, sizeof line, f)) ++lines;
    std::fclose(f);
    fs::remove(err);
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace tipsmith::e2e
