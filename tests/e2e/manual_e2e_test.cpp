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

// Three topics with CRLF line ends: one with a context name after its title, one whose second line
// is padded with spaces out to a closing slash, and one with no body, so the layout model and the
// program are compared on an ordinary, a long-lined and an empty topic.
const char kHelpText[] =
    "#$$Getting started                    start\r\n"
    "  Type the order number and press Enter.\r\n"
    "\r\n"
    "  Arrows \x10 and \x11 move between fields.\r\n"
    "#$$Long topic\r\n"
    "first\r\n"
    "second page                                                             /\r\n"
    "#$$Empty topic\r\n";

// Menu option 6's status-row text; the tests wait for it on row 23 to know the main menu is back
// with option 6 current.
const char kMenuPrompt6[] = "Print a paginated Application Manual from HELP.DAT";

struct ManualE2E : ::testing::Test {
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not available";
        options.cwd = dir.path();
        testing::write_file(dir / "HELP.TXT", kHelpText);
        // HELP.TXT is compiled in the directory before any session starts, so option 6 has a
        // HELP.DAT to read; the compile's output is not checked here, but files() later expects
        // HELP.DAT to be present.
        testing::output_of("cd '" + dir.path() + "' && '" + TIPSMITH_PATH + "' compile");
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        // Sorted, so comparing with an expected list does not depend on the order the directory is
        // read in.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Option 6 chosen and confirmed: the cover questions are on screen.
    void open_questions(TmuxSession& s) {
        // From option 1, five Downs reach option 6; Enter asks the question on row 23, and "y"
        // brings up the cover questions.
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
    // The fields start blank; the hint of the one being edited shows below them.
    EXPECT_EQ(rows[10].find("Title (possibly"), std::string::npos) << s.capture();
    EXPECT_NE(rows[20].find("e.g. Title (possibly followed by (C))"), std::string::npos);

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
                         Step::typing("man.txt", {"Enter"}, "Manual written to ")}));
    EXPECT_NE(s.capture().find(dir.path() + "/man.PRN"), std::string::npos) << s.capture();
    s.send_keys({"Space"});
    ASSERT_TRUE(s.wait_for_row(23, kMenuPrompt6, 10000)) << s.capture();

    // The listing is compared whole, so any extra file left by the run fails the test.
    EXPECT_EQ(files(), (std::vector<std::string>{"HELP.DAT", "HELP.TXT", "cover.hlp",
                                                 "helpsync.hlp", "man.PRN", "palette.hlp"}));
    // The model gets the same six values that were typed, one switch each. Requiring more than
    // 1000 bytes keeps an empty or failed model output from passing.
    const std::string want = testing::output_of(
        "python3 '" MANUAL_MODEL "' '" + dir / "HELP.TXT" +
        "' '--title=Order Entry' '--short-title=OE Manual' '--business=Acme Widgets' "
        "--short-business=ACME '--address=1 Main Street, Springfield' '--phone=555 0100'");
    const std::string got = testing::read_file(dir / "man.PRN");
    ASSERT_GT(want.size(), 1000u);
    // Sizes are compared first for a short message; on a mismatch the offset of the first
    // differing byte is printed.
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
    // F1 in the questions explains them (the own help), and Esc gives them back.
    s.send_keys({"F1"});
    // F1 in the questions opens the program's own topic for them; Esc goes back to the form.
    ASSERT_TRUE(s.wait_for_row(4, "  ║ Menu: Print User Doc")) << s.capture();
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_for_text("Programme Title:")) << s.capture();
    // Esc after typing in a field moves to the Proceed question, and a second Esc there leaves for
    // the menu. The unchanged file listing shows nothing was written.
    ASSERT_TRUE(play(s, {Step::typing("Changed", {"Escape"}, " Proceed (Y/-)? ", 21)}));
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_for_row(23, kMenuPrompt6)) << s.capture();
    EXPECT_EQ(s.capture().find("Programme Title:"), std::string::npos) << s.capture();
    EXPECT_EQ(files(), before);

    s.send_text("q");
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
}

TEST_F(ManualE2E, ALongFileNameScrollsAndWhatRunsPastItNeverReachesTheMenu) {
    TmuxSession s({TIPSMITH_PATH, "FRAG=OFF"}, options);
    open_questions(s);
    // "manual.txt" is typed without Enter; the step waits for "ual.txt" on row 7, which is all the
    // field shows of it.
    ASSERT_TRUE(play(s, {{{"PageDown"}, " Proceed (Y/-)? ", 21},
                         Step::typing("y", {}, "Send direct to Printer (Y/-)?"),
                         Step::typing("n", {}, "Enter disk file name"),
                         Step::typing("manual.txt", {}, "ual.txt", 7)}));
    // A name of 60 characters fills the field; the "6" typed on would open
    // option 6 again if it reached the main menu.
    s.send_keys({"Home"});
    // The file written is named by the 60 b's alone, so the name is complete at 60 characters
    // without Enter, and the "6" typed after it must be dropped.
    s.send_text(std::string(60, 'b') + "6");
    ASSERT_TRUE(s.wait_for_text("Manual written to ", 10000)) << s.capture();
    const std::string name = std::string(60, 'b') + ".PRN";
    EXPECT_TRUE(fs::exists(dir / name)) << s.capture();
    s.send_keys({"Space"});
    ASSERT_TRUE(s.wait_for_row(23, kMenuPrompt6)) << s.capture();
    // Waiting one second without the option-6 question appearing shows the stray "6" never opened
    // option 6 again.
    EXPECT_FALSE(s.wait_for_text("Print Application Manual (Y/-)?", 1000)) << s.capture();

    // A short name with an extension: the field takes it whole.
    ASSERT_TRUE(play(s, {{{"Enter"}, "Print Application Manual (Y/-)?", 23},
                         Step::typing("y", {}, "Your Telephone, Fax & Data Numbers:"),
                         {{"PageDown"}, " Proceed (Y/-)? ", 21},
                         Step::typing("y", {}, "Send direct to Printer (Y/-)?"),
                         Step::typing("n", {}, "Enter disk file name"),
                         Step::typing("manual.txt", {"Enter"}, "Manual written to "),
                         {{"Space"}, kMenuPrompt6, 23}}));
    EXPECT_TRUE(fs::exists(dir / "manual.PRN"));
    EXPECT_FALSE(s.wait_for_text("Print Application Manual (Y/-)?", 1000)) << s.capture();
    s.send_text("q");
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
}

TEST_F(ManualE2E, AFailedPrintQueueSaysWhyAndNoReturnsToTheMenu) {
    const fs::path bin = dir / "bin";
    fs::create_directory(bin);
    testing::write_file(bin / "lp",
                        "#!/bin/sh\ncat >/dev/null\necho 'lp: Error - No default destination.' "
                        ">&2\nexit 1\n");
    fs::permissions(bin / "lp", fs::perms::owner_all);
    // Putting bin first on PATH makes the program find this lp; the line assumes the test's own
    // PATH is set.
    options.env.push_back("PATH=" + bin.string() + ":" + std::getenv("PATH"));
    TmuxSession s({TIPSMITH_PATH, "FRAG=OFF"}, options);
    open_questions(s);
    ASSERT_TRUE(play(s, {{{"PageDown"}, " Proceed (Y/-)? ", 21},
                         Step::typing("y", {}, "Send direct to Printer (Y/-)?"),
                         Step::typing("y", {}, "Retry (Y/N)?", 0)}));
    const std::string row0 = s.rows()[0];
    // The message must begin row 0 and include lp's own error text.
    EXPECT_EQ(row0.find("Proc PRINTHELP line 0, printer not ready (lp: Error - No default"), 0u)
        << row0;
    EXPECT_EQ(row0.find("?)"), std::string::npos) << row0;
    // "y" retries and fails the same way; "n" gives up and returns to the menu with the Retry
    // question cleared from row 0.
    ASSERT_TRUE(play(s, {Step::typing("y", {}, "Retry (Y/N)?", 0),  // fails again
                         Step::typing("n", {}, kMenuPrompt6, 23)}));
    EXPECT_EQ(s.rows()[0].find("Retry"), std::string::npos) << s.capture();
    // lp's error is also written to error.log in the working directory.
    const std::string log = testing::read_file(dir / "error.log");
    EXPECT_NE(log.find("lp: Error - No default destination."), std::string::npos) << log;

    s.send_text("q");
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);
}

TEST_F(ManualE2E, TheCoverDetailsAreRememberedForTheNextPrint) {
    TmuxSession s({TIPSMITH_PATH, "FRAG=OFF"}, options);
    open_questions(s);
    // Enter twice after "OE" leaves one field as it is, so ACME goes into the field after it.
    ASSERT_TRUE(play(s, {Step::typing("Order Entry", {"Enter"}),
                         Step::typing("OE", {"Enter", "Enter"}),
                         Step::typing("ACME", {"PageDown"}, " Proceed (Y/-)? ", 21),
                         Step::typing("y", {}, "Send direct to Printer (Y/-)?"),
                         Step::typing("n", {}, "Enter disk file name"),
                         Step::typing("one", {"Enter"}, "Manual written to "),
                         {{"Space"}, kMenuPrompt6, 23}}));
    s.send_text("q");
    ASSERT_TRUE(s.wait_exit()) << s.capture();

    // A second process in the same directory must start with the values the first session typed,
    // so they are kept between runs.
    TmuxSession again({TIPSMITH_PATH, "FRAG=OFF"}, options);
    open_questions(again);
    const std::vector<std::string> rows = again.rows();
    EXPECT_NE(rows[10].find("Order Entry"), std::string::npos) << again.capture();
    EXPECT_NE(rows[11].find("OE"), std::string::npos) << again.capture();
    EXPECT_NE(rows[14].find("ACME"), std::string::npos) << again.capture();
    ASSERT_TRUE(play(again, {{{"PageDown"}, " Proceed (Y/-)? ", 21},
                             Step::typing("y", {}, "Send direct to Printer (Y/-)?"),
                             Step::typing("n", {}, "Enter disk file name"),
                             Step::typing("two", {"Enter"}, "Manual written to "),
                             {{"Space"}, kMenuPrompt6, 23}}));
    const std::string one = testing::read_file(dir / "one.PRN");
    EXPECT_NE(one.find("Order Entry"), std::string::npos);
    // Both prints come from the same values, so their bytes must match; the field hints appear
    // only on screen, never in the print.
    EXPECT_TRUE(one == testing::read_file(dir / "two.PRN"));
    EXPECT_EQ(one.find("possibly"), std::string::npos) << "no hint is printed";
    again.send_text("q");
    ASSERT_TRUE(again.wait_exit()) << again.capture();
}

}  // namespace
}  // namespace tipsmith::e2e
