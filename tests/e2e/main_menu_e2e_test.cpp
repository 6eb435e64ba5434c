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

// The foreground and background SGR numbers in force at each column of a row
// captured with escapes (30-37/90-97 or 38;5;n and 40-47/100-107 or 48;5;n,
// 39 and 49 for the defaults).
struct Colour {
    int fg = 39;
    int bg = 49;
    bool operator==(const Colour&) const = default;
};

std::vector<Colour> colours_of(const std::string& row) {
    std::vector<Colour> cols;
    Colour now;
    for (std::size_t i = 0; i < row.size();) {
        if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
            std::size_t end = row.find('m', i);
            if (end == std::string::npos) break;
            std::vector<int> params;
            std::string p = row.substr(i + 2, end - i - 2);
            for (std::size_t a = 0; a <= p.size();) {
                std::size_t b = p.find(';', a);
                if (b == std::string::npos) b = p.size();
                params.push_back(b > a ? std::atoi(p.substr(a, b - a).c_str()) : 0);
                a = b + 1;
            }
            for (std::size_t k = 0; k < params.size(); ++k) {
                int v = params[k];
                if (v == 0) {
                    now = Colour{};
                } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97) || v == 39) {
                    now.fg = v;
                } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107) || v == 49) {
                    now.bg = v;
                } else if ((v == 38 || v == 48) && k + 2 < params.size() && params[k + 1] == 5) {
                    (v == 38 ? now.fg : now.bg) = 1000 + params[k + 2];
                    k += 2;
                }
            }
            i = end + 1;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(row[i]);
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        cols.push_back(now);
    }
    return cols;
}

Colour colour_at(const TmuxSession& s, int row, int col) {
    std::vector<Colour> cols = colours_of(s.capture_row(row, true));
    return col < static_cast<int>(cols.size()) ? cols[col] : Colour{};
}

constexpr Colour kCurrentLabel{97, 46};  // white on cyan
constexpr Colour kLeftLabel{97, 41};     // white on red
constexpr Colour kCurrentFrame{93, 40};  // yellow on black
constexpr Colour kStatus{97, 46};

struct MainMenuE2E : ::testing::Test {
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not available";
        options.cwd = dir.path();
    }

    // An empty help directory: the program finds its title image beside itself.
    testing::TempDir dir{"tipsmith_e2e"};
    TmuxOptions options;
};

TEST_F(MainMenuE2E, MenuShowsMovesWrapsAndQuits) {
    TmuxSession s({TIPSMITH_PATH, "FRAG=OFF"}, options);
    ASSERT_TRUE(s.wait_for_row(23, "      Tipsmith uses ITSELF to describe its features"))
        << s.capture();
    const std::vector<std::string> rows = s.rows();
    EXPECT_NE(rows[2].find("│ About Tipsmith │"), std::string::npos) << rows[2];
    EXPECT_NE(rows[1].find("┌────────────────┐"), std::string::npos) << rows[1];
    EXPECT_NE(rows[4].find("█  Set Defaults  █"), std::string::npos) << rows[4];
    EXPECT_NE(rows[20].find("Version 1.00"), std::string::npos) << rows[20];
    EXPECT_EQ(colour_at(s, 2, 62), kCurrentLabel);
    EXPECT_EQ(colour_at(s, 2, 77), kCurrentLabel);
    EXPECT_EQ(colour_at(s, 1, 61), kCurrentFrame);
    EXPECT_EQ(colour_at(s, 4, 62), kLeftLabel);
    EXPECT_EQ(colour_at(s, 23, 10), kStatus);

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
    EXPECT_EQ(colour_at(s, 4, 70), kCurrentLabel);

    s.send_keys({"q"});
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
    EXPECT_EQ(s.tty_restored(), true);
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

TEST(MainMenuNoTerminal, OutputThatIsNotATerminalIsRefused) {
    const std::string err =
        (fs::temp_directory_path() / ("tipsmith_e2e_err_" + std::to_string(::getpid()))).string();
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
