// PRINTHELP on the scripted console: the questions, the ways out that print
// nothing, and a print whose details and file name come from the keys.
#include "manual/printhelp.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../helpdb/help_dir.h"
#include "manual/cover_details.h"
#include "manual/print_job.h"
#include "platform/console/keys.h"
#include "support/recording_backend.h"

namespace tipsmith {
namespace {

using testing::heading;
using testing::HelpDir;

// Ctrl+Y arrives as key code 25.
constexpr int kCtrlY = 25;

class PrintHelpTest : public ::testing::Test {
  protected:
    // con and rt are built from backend and help.areas, so help and backend must be declared
    // before them.
    PrintHelpTest() : con(backend), rt(con, help.areas) {
        rt.settings.HPATH = help.dir + "/";
        rt.display = help.rt.display;
        EXPECT_EQ(help.compile(heading("First") + "\r\n  a line\r\n" + heading("Second") +
                               "\r\n  more\r\n"),
                  "");
        // F1 only counts its calls, so a test can tell whether it ran while PRINTHELP held the
        // keyboard.
        con.SET_KEY(key::kF1, [this](const std::string&, int, const std::string&) { ++helped; });
        con.SETCOLOR("W/B");
        con.say(10, 20, "the screen before");
        con.set_cursor_setting(false);
        // The snapshot is taken after the text, the colour and the cursor setting, so print can
        // check all of them come back.
        before = con.SAVESCREEN();
    }

    // Runs PRINTHELP with `keys`; the help key and the screen must come back.
    void print(const std::vector<int>& keys) {
        backend.keys(keys);
        EXPECT_EQ(PRINTHELP(rt), "");
        // Every scripted key must be used up, so no case ends early or waits for more.
        EXPECT_EQ(backend.pending(), 0u);
        EXPECT_EQ(con.SAVESCREEN(), before) << "the screen is restored";
        ASSERT_TRUE(con.bound(key::kF1)) << "F1 is bound again";
        // Calling the restored F1 once must make helped exactly 1, so any F1 pressed during the
        // run did nothing.
        con.bound(key::kF1)("", 0, "");
        EXPECT_EQ(helped, 1) << "F1 did nothing while the printer ran";
        EXPECT_FALSE(help.areas.table("HELP"));
    }

    HelpDir help;
    testing::RecordingBackend backend;
    Console con;
    Runtime rt;
    int helped = 0;
    std::string before;
};

TEST_F(PrintHelpTest, TheWaysOutWithoutPrintingWriteNothing) {
    const std::vector<std::string> files = help.files();
    struct Case {
        const char* what;
        std::vector<int> keys;
    } cases[] = {
        {"Esc at the question to proceed", {'x', key::kF1, key::kEsc, key::kEsc}},
        {"Esc ending the questions, then Esc", {key::kPgDn, key::kEsc}},
        {"no file name", {key::kPgDn, 'y', 'n', key::kEnter}},
        {"a name that begins with a dot", {key::kPgDn, 'y', 'n', '.', 't', 'x', 't', key::kEnter}},
        {"Esc in the file name", {key::kPgDn, 'y', 'n', 'a', key::kEsc}},
    };
    // Each case must leave the files as they were and bring back the cursor setting of entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        helped = 0;
        print(c.keys);
        EXPECT_EQ(help.files(), files);
        EXPECT_FALSE(con.cursor_setting()) << "the cursor setting of entry";
    }
}

TEST_F(PrintHelpTest, AskedDetailsAndTheFileNameMakeTheManual) {
    // Title, short title, a skipped field, the short business name and an empty address, then
    // PgDn; '?' shows the questions again, five Downs reach the phone, and "m.a.txt" is the file
    // name.
    std::vector<int> keys = {kCtrlY};
    for (char c : std::string("Order Entry")) keys.push_back(c);
    keys.push_back(key::kEnter);
    for (char c : std::string("OE")) keys.push_back(c);
    keys.insert(keys.end(), {key::kEnter, key::kEnter});  // the business stays blank
    for (char c : std::string("ACME")) keys.push_back(c);
    keys.insert(keys.end(), {key::kEnter, kCtrlY, key::kEnter, key::kPgDn});
    keys.push_back('?');  // the questions again, as edited
    keys.insert(keys.end(), {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown});
    for (char c : std::string("555")) keys.push_back(c);
    keys.insert(keys.end(), {kCtrlY, key::kEnter, 'Y', 'N'});
    for (char c : std::string("m.a.txt")) keys.push_back(c);
    keys.push_back(key::kEnter);
    keys.push_back(' ');  // after "Manual written to ..."
    print(keys);

    EXPECT_EQ(backend.frames.back().text(21, 23, 34), " Application manual being printed ");
    EXPECT_EQ(backend.frames.back().cells[21][23].attr, 0xFF) << "W+*/W";

    CoverDetails want;
    want.TITLE = "Order Entry";
    want.SHRT_TITLE = "OE";
    want.SHRT_BUS = "ACME";
    want.ADDRESS = "";
    want.PHONE = "555";
    // Only the last extension is dropped, so "m.a.txt" becomes m.a.PRN.
    ASSERT_TRUE(help.exists("m.a.PRN")) << "HPATH + the name without its extension + .PRN";
    // A direct print with the expected details must give the same bytes as the file made from the
    // keys.
    ASSERT_TRUE(print_manual(rt, want, {PrintDestination::Kind::kFile, help.path("WANT.PRN")}));
    EXPECT_TRUE(help.read("m.a.PRN") == help.read("WANT.PRN"));
    // The details typed are remembered in HPATH for the next print.
    EXPECT_EQ(read_remembered_cover(rt.settings.HPATH).value_or(CoverDetails{}).SHRT_BUS, "ACME");
}

// Leading and trailing spaces are trimmed, the last extension is dropped and .PRN is added under
// the directory; a name that is empty, blank or starts with a dot after trimming gives "".
TEST(PrintFileName, TheNameAsTypedWithoutItsExtensionAndWithPrn) {
    const struct {
        const char* typed;
        const char* want;
    } cases[] = {
        {"manual.txt", "dir/manual.PRN"},
        {"MAN", "dir/MAN.PRN"},
        {"  a longer name.v2.txt  ", "dir/a longer name.v2.PRN"},
        {"sub.d/out", "dir/sub.d/out.PRN"},
        {"", ""},
        {"      ", ""},
        {".hidden", ""},
        {" .txt", ""},
        {"man.", "dir/man.PRN"},
    };
    for (const auto& c : cases) EXPECT_EQ(print_file_name("dir/", c.typed), c.want) << c.typed;
}

TEST_F(PrintHelpTest, TheFieldsStartBlankWithTheHintOfTheFieldBelowThem) {
    std::vector<std::string> hint_rows;
    std::string title_row;
    // Rows are captured before each key, so hint_rows[0] is the hint under the first field and
    // hint_rows[2] the hint after two Downs.
    backend.on_key = [&] {
        hint_rows.push_back(con.screen().text(20, 10, 60));
        if (title_row.empty()) title_row = con.screen().text(10, 10, 60);
    };
    print({key::kDown, key::kDown, key::kEsc, key::kEsc});
    ASSERT_GE(hint_rows.size(), 3u);
    auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
    EXPECT_EQ(trimmed(title_row), "") << "the title field starts blank";
    EXPECT_EQ(trimmed(hint_rows[0]), "e.g. Title (possibly followed by (C))");
    EXPECT_EQ(trimmed(hint_rows[2]), "e.g. (alternatively, possibly preceded by (C))");
}

TEST_F(PrintHelpTest, TheDetailsOfTheLastPrintStartTheQuestions) {
    CoverDetails last;
    last.TITLE = "Order Entry";
    last.PHONE = "555 0100";
    // Details remembered from a print before become the starting values, so the title row shows
    // "Order Entry" padded to 60 columns.
    remember_cover(rt.settings.HPATH, last);
    std::string title_row;
    backend.on_key = [&] {
        if (title_row.empty()) title_row = con.screen().text(10, 10, 60);
    };
    print({key::kPgDn, 'y', 'n', 'o', 'u', 't', key::kEnter, ' '});
    EXPECT_EQ(title_row, "Order Entry" + std::string(49, ' '));
    ASSERT_TRUE(help.exists("out.PRN"));
    ASSERT_TRUE(print_manual(rt, last, {PrintDestination::Kind::kFile, help.path("WANT.PRN")}));
    EXPECT_TRUE(help.read("out.PRN") == help.read("WANT.PRN"));
}

TEST_F(PrintHelpTest, AnExistingPrintFileIsReplacedOnlyWhenTheUserSaysSo) {
    help.write("MAN.PRN", "the old manual");
    std::string asked;
    backend.on_key = [&] { asked = con.screen().text(12, 0, 80); };
    // The existing MAN.PRN is kept when the replace question is answered 'n'.
    print({key::kPgDn, 'y', 'n', 'm', 'a', 'n', key::kEnter, 'n'});
    EXPECT_NE(asked.find("MAN.PRN exists. Replace it (Y/-)?"), std::string::npos) << asked;
    EXPECT_EQ(help.read("MAN.PRN"), "the old manual");
    // print expects F1 to bring helped to exactly 1, so it is reset before the second run.
    helped = 0;
    print({key::kPgDn, 'y', 'n', 'm', 'a', 'n', key::kEnter, 'y', ' '});
    EXPECT_NE(asked.find("Manual written to "), std::string::npos) << asked;
    EXPECT_NE(asked.find("MAN.PRN"), std::string::npos) << asked;
    EXPECT_GT(help.read("MAN.PRN").size(), 1000u);
}

TEST_F(PrintHelpTest, ANameThatIsADirectoryIsRefusedInWords) {
    // A directory with the print file's name is refused with a message and left in place.
    std::filesystem::create_directory(help.path("BOOK.PRN"));
    std::string said;
    backend.on_key = [&] { said = con.screen().text(12, 0, 80); };
    print({key::kPgDn, 'y', 'n', 'b', 'o', 'o', 'k', key::kEnter, ' '});
    EXPECT_NE(said.find("it is a directory"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(help.path("BOOK.PRN")));
}

}  // namespace
}  // namespace tipsmith
