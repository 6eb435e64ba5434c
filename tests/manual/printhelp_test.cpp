// PRINTHELP on the scripted console: the questions, the ways out that print
// nothing, and a print whose details and file name come from the keys.
#include "manual/printhelp.h"

#include <gtest/gtest.h>

#include "../helpdb/help_dir.h"
#include "manual/print_job.h"
#include "platform/console/keys.h"
#include "support/recording_backend.h"

namespace tipsmith {
namespace {

using testing::heading;
using testing::HelpDir;

constexpr int kCtrlY = 25;

class PrintHelpTest : public ::testing::Test {
  protected:
    PrintHelpTest() : con(backend), rt(con, help.areas) {
        rt.settings.HPATH = help.dir + "/";
        rt.display = help.rt.display;
        EXPECT_EQ(help.compile(heading("First") + "\r\n  a line\r\n" + heading("Second") +
                               "\r\n  more\r\n"),
                  "");
        con.SET_KEY(key::kF1, [this](const std::string&, int, const std::string&) { ++helped; });
        con.SETCOLOR("W/B");
        con.say(10, 20, "the screen before");
        con.set_cursor_setting(false);
        before = con.SAVESCREEN();
    }

    // Runs PRINTHELP with `keys`; the help key and the screen must come back.
    void print(const std::vector<int>& keys) {
        backend.keys(keys);
        EXPECT_EQ(PRINTHELP(rt), "");
        EXPECT_EQ(backend.pending(), 0u);
        EXPECT_EQ(con.SAVESCREEN(), before) << "the screen is restored";
        ASSERT_TRUE(con.bound(key::kF1)) << "F1 is bound again";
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        helped = 0;
        print(c.keys);
        EXPECT_EQ(help.files(), files);
        EXPECT_FALSE(con.cursor_setting()) << "the cursor setting of entry";
    }
}

TEST_F(PrintHelpTest, AskedDetailsAndTheFileNameMakeTheManual) {
    std::vector<int> keys = {kCtrlY};
    for (char c : std::string("Order Entry")) keys.push_back(c);
    keys.push_back(key::kEnter);
    for (char c : std::string("OE")) keys.push_back(c);
    keys.insert(keys.end(), {key::kEnter, key::kEnter});  // the business keeps its hint
    for (char c : std::string("ACME")) keys.push_back(c);
    keys.insert(keys.end(), {key::kEnter, kCtrlY, key::kEnter, key::kPgDn});
    keys.push_back('?');  // the questions again, as edited
    keys.insert(keys.end(), {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown});
    for (char c : std::string("555")) keys.push_back(c);
    keys.insert(keys.end(), {kCtrlY, key::kEnter, 'Y', 'N'});
    for (char c : std::string("m.a.txt")) keys.push_back(c);
    keys.push_back(key::kEnter);
    print(keys);

    EXPECT_EQ(backend.frames.back().text(21, 23, 34), " Application manual being printed ");
    EXPECT_EQ(backend.frames.back().cells[21][23].attr, 0xFF) << "W+*/W";

    CoverDetails want = default_cover();
    want.TITLE = "Order Entry";
    want.SHRT_TITLE = "OE";
    want.SHRT_BUS = "ACME";
    want.ADDRESS = "";
    want.PHONE = "555";
    ASSERT_TRUE(help.exists("M.PRN")) << "HPATH + the name before its first dot + .PRN";
    ASSERT_TRUE(print_manual(rt, want, {PrintDestination::Kind::kFile, help.path("WANT.PRN")}));
    EXPECT_TRUE(help.read("M.PRN") == help.read("WANT.PRN"));
}

}  // namespace
}  // namespace tipsmith
