// Main-menu option 6 in a real terminal: the cover questions typed in, the
// destination asked, the print file MAN.PRN compared byte for byte with the
// independent layout model (tests/manual/manual_model.py); Esc at the
// question to proceed writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/command.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

namespace fs = std::filesystem;

const char kHelpText[] =
    "#$$Getting started                    start\r\n"
    "  Type the order number and press Enter.\r\n"
    "\r\n"
    "  Arrows \x10 and \x11 move between fields.\r\n"
    "#$$Long topic\r\n"
    "first\r\n"
    "second page                                                             /\r\n"
    "#$$Empty topic\r\n";

const char kMenuPrompt6[] = "Print a paginated Application Manual from HELP.DAT";

struct ManualE2E : ::testing::Test {
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not available";
        options.cwd = dir.path();
        testing::write_file(dir / "HELP.TXT", kHelpText);
        testing::output_of("cd '" + dir.path() + "' && '" + TIPSMITH_PATH + "' compile");
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Option 6 chosen and confirmed: the cover questions are on screen.
    void open_questions(TmuxSession& s) {
        ASSERT_TRUE(play(s, {{{}, "Tipsmith uses ITSELF"},
                             {{"Down", "Down", "Down", "Down", "Down"}, kMenuPrompt6},
                             {{"Enter"}, "Print Application Manual (Y/-)?", 23},
                             Step::typing("y", {}, "Your Telephone, Fax & Data Numbers:")}));
    }

    testing::TempDir dir{"tipsmith_manual_e2e"};
    TmuxOptions options;
};

TEST_F(ManualE2E, TypedDetailsAndAFileNameGiveTheManualOfTheModel) {
    TmuxSession s({TIPSMITH_PATH, "FRAG=OFF"}, options);
    open_questions(s);
    const std::vector<std::string> rows = s.rows();
    EXPECT_NE(rows[9].find("Programme Title:"), std::string::npos) << s.capture();
    EXPECT_NE(rows[10].find("Title (possibly followed by (C))"), std::string::npos);
    EXPECT_NE(rows[16].find("Street, City, State, Zipcode"), std::string::npos);

    // Ctrl-Y empties a field before it is typed; "n" at the question takes
    // the questions up again, the values as typed.
    ASSERT_TRUE(play(s, {{{"C-y"}},
                         Step::typing("Order Entry", {"Enter"}),
                         Step::typing("OE Manual", {"Enter", "C-y"}),
                         Step::typing("Acme Widgets", {"Enter"}),
                         Step::typing("ACME", {"Enter", "C-y"}),
                         Step::typing("1 Main Street, Springfield", {"Enter", "C-y"}),
                         Step::typing("555 0100", {"Enter"}, " Proceed (Y/-)? ", 21),
                         Step::typing("n", {}, "Order Entry"),
                         {{}, "╚══════════════════════════════", 21},
                         {{"PageDown"}, " Proceed (Y/-)? ", 21},
                         Step::typing("y", {}, "Send direct to Printer (Y/-)?"),
                         Step::typing("n", {}, "Enter disk file name"),
                         Step::typing("man.txt", {"Enter"})}));
    ASSERT_TRUE(s.wait_for_row(23, kMenuPrompt6, 10000)) << s.capture();

    EXPECT_EQ(files(),
              (std::vector<std::string>{"HELP.DAT", "HELP.TXT", "MAN.PRN", "helpsync.hlp",
                                        "palette.hlp"}));
    const std::string want = testing::output_of(
        "python3 '" MANUAL_MODEL "' '" + dir / "HELP.TXT" +
        "' '--title=Order Entry' '--short-title=OE Manual' '--business=Acme Widgets' "
        "--short-business=ACME '--address=1 Main Street, Springfield' '--phone=555 0100'");
    const std::string got = testing::read_file(dir / "MAN.PRN");
    ASSERT_GT(want.size(), 1000u);
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want)
        << "first difference at "
        << std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin();

    s.send_text("q");
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
}

TEST_F(ManualE2E, EscAtTheQuestionToProceedWritesNothing) {
    const std::vector<std::string> before = files();
    TmuxSession s({TIPSMITH_PATH, "FRAG=OFF"}, options);
    open_questions(s);
    s.send_keys({"F1"});  // does nothing while the printer runs
    ASSERT_TRUE(play(s, {Step::typing("Changed", {"Escape"}, " Proceed (Y/-)? ", 21)}));
    EXPECT_EQ(s.capture().find("Reading this help"), std::string::npos) << s.capture();
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_for_row(23, kMenuPrompt6)) << s.capture();
    EXPECT_EQ(s.capture().find("Programme Title:"), std::string::npos) << s.capture();
    EXPECT_EQ(files(), before);

    s.send_text("q");
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
}

}  // namespace
}  // namespace tipsmith::e2e
