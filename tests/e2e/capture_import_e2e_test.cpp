// Ctrl-F10 in the colour editor (main-menu option 4) in a real terminal:
// the capture list over CAPTURES.DBF, the dummy panel and a captured panel
// placed, moved, widened by a column and retyped, the margins dialog, and
// each resulting HELP.DAT compared record for record with the database the
// text with those lines compiles to; then a deletion from the list, and
// rewrite followed by compile giving the same records back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../capture/capture_fixtures.h"
#include "support/command.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

using testing::CaptureBytes;
using testing::output_of;
using testing::read_file;
using testing::write_file;

constexpr std::size_t kHeader = 98;

const std::vector<std::string>& kBase = testing::kThreeTopics;

std::string text_of(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\r\n";
    return t;
}

// A HELP.TXT line: text in columns 1 to 72, blank print codes, a hue code.
std::string coloured(std::string text, const std::string& hue) {
    text.resize(78, ' ');
    return text + hue;
}

// The dummy panel's three rows as HELP.TXT lines, with `lead` blank cells
// in front (hue runs: lead in 126, 60 in 63, the rest in 126).
std::vector<std::string> dummy_lines(int lead) {
    const std::string pad(static_cast<std::size_t>(lead), ' ');
    auto hue = [&] {
        std::string h;
        if (lead > 0) h += {'~', static_cast<char>(32 + lead)};
        h += {'?', static_cast<char>(32 + 60), '~', static_cast<char>(32 + 12 - lead)};
        return h;
    };
    return {coloured(pad, hue()),
            coloured(pad + " You may edit this dummy panel to create a block to insert.", hue()),
            coloured(pad, hue())};
}

// A capture of the order form: two rows of five cells.
CaptureBytes order_form() {
    std::string cells;
    for (char c : std::string("Name:")) cells += {c, '\x1F'};
    for (char c : std::string("12345")) cells += {c, 'N'};
    return {"Order form", 2, 5, cells};
}

struct CaptureImportE2E : ::testing::Test {
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
        compile(dir, kBase);
        write_file(dir / "CAPTURES.DBF",
                   testing::captures_dbf({testing::dummy_panel_bytes(), order_form()}));
    }

    static void compile(const testing::TempDir& d, const std::vector<std::string>& lines) {
        write_file(d / "HELP.TXT", text_of(lines));
        output_of("cd '" + d.path() + "' && '" TIPSMITH_PATH "' compile 2>&1");
    }
    // The records of a HELP.DAT (everything after the header).
    static std::string records(const testing::TempDir& d) {
        return read_file(d / "HELP.DAT").substr(kHeader);
    }
    // The records the text with `added` in front of line `before` compiles to.
    std::string model(int before, const std::vector<std::string>& added) {
        std::vector<std::string> lines = kBase;
        lines.insert(lines.begin() + before, added.begin(), added.end());
        testing::TempDir m{"ts_capture_model"};
        compile(m, lines);
        return records(m);
    }

    std::unique_ptr<TmuxSession> start() {
        TmuxOptions options;
        options.cwd = dir.path();
        auto s = std::make_unique<TmuxSession>(std::vector<std::string>{TIPSMITH_PATH, "FRAG=OFF"},
                                               options);
        EXPECT_TRUE(play(
            *s, {{{}, "Quit"}, {{"Down", "Down", "Down", "Enter"}, "Activity: Scrolling", 10}}));
        return s;
    }
    static void quit(TmuxSession& s) {
        ASSERT_TRUE(play(s, {{{"Escape"}, "Quit"}, {{"q"}}}));
        ASSERT_TRUE(s.wait_exit());
        EXPECT_EQ(s.exit_status(), 0);
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::TempDir dir{"ts_capture_e2e"};
};

TEST_F(CaptureImportE2E, DummyPanelAtItsStartWithDefaultMargins) {
    auto s = start();
    ASSERT_TRUE(play(*s, {{{"Down", "Down"}, "►a2", 12}, {{"C-F10"}, " CAPTURED PANELS "}}));
    const std::vector<std::string> rows = s->rows();
    EXPECT_NE(rows[5].find("<Dummy panel>"), std::string::npos) << s->capture();
    EXPECT_NE(rows[6].find("Order form"), std::string::npos) << s->capture();
    EXPECT_NE(rows[8].find("Highlight your selection then press ◄─┘"), std::string::npos);
    EXPECT_NE(rows[10].find("╚"), std::string::npos) << s->capture();  // 2 captures: rows 2 to 10

    ASSERT_TRUE(play(*s, {{{"Enter"}, " You may edit this dummy panel", 1},
                          {{"Enter"}, "Blank lines above:"},
                          {{"PageDown"}, "You may edit this dummy panel", 14},
                          {{}, "Activity: Scrolling", 10}}));
    quit(*s);

    std::vector<std::string> added{""};
    for (const std::string& l : dummy_lines(0)) added.push_back(l);
    EXPECT_EQ(records(dir), model(3, added));
    for (const std::string& name : files())  // no scratch table stays
        EXPECT_TRUE(name == "CAPTURES.DBF" || name == "HELP.DAT" || name == "HELP.TXT" ||
                    name == "palette.hlp" || name == "COLPAD.HLP" || name == "helpsync.hlp" ||
                    name.rfind("HELP.DAT.~", 0) == 0)
            << name;
}

TEST_F(CaptureImportE2E, CapturedPanelMovedWidenedRetypedWithOtherMargins) {
    auto s = start();
    // Ten times Right is column 11; Alt-V puts the column line in the
    // middle, on the 'm'. In the cell editor the cursor starts in the
    // middle, on the new column.
    std::vector<std::string> to_column_11(10, "Right");
    to_column_11.push_back("M-v");
    ASSERT_TRUE(play(*s, {{{"Down", "Down"}, "►a2", 12},
                          {{"C-F10"}, " CAPTURED PANELS "},
                          {{"Down", "Enter"}, "Name:", 0},
                          {to_column_11, "Na░e:", 0},
                          {{}, "Ins insert", 23},
                          {{"IC"}, "Na ░e:", 0},
                          {{"Escape"}, "Na me:", 0},
                          {{"M-e"}, "Alt-F blink", 23},
                          Step::typing("X", {"Escape"}, "NaXme:", 0),
                          {{"Enter"}, "Blank lines above:"},
                          Step::typing("02", {"PageDown"}, "          NaXme:", 12),
                          {{}, "Activity: Scrolling", 10}}));
    quit(*s);

    // Ten blank cells, then the six cells; the new column has the 'm''s colour.
    const std::vector<std::string> added = {coloured("          NaXme:", std::string("~*\x1F&~X")),
                                            coloured("          12 345", "~*N&~X"), "", ""};
    EXPECT_EQ(records(dir), model(2, added));
}

TEST_F(CaptureImportE2E, LastTopicAbortedMarginsDeletionAndRewriteCompile) {
    auto s = start();
    ASSERT_TRUE(play(*s, {{{"C-PageDown"}, "►c2", 12},
                          {{"C-F10"}, " CAPTURED PANELS "},
                          {{"Enter"}, " You may edit", 1},
                          {{"Enter"}, "Blank lines above:"},
                          {{"Escape"}, "Abort panel insertion (Y/-)?"},
                          {{"y"}, " CAPTURED PANELS "},
                          {{"Enter"}, " You may edit", 1},
                          {{"Enter"}, "Blank lines above:"},
                          // Back on the last topic's heading.
                          {{"PageDown"}, "►#$$Gamma", 12},
                          {{"C-F10"}, " CAPTURED PANELS "},
                          {{"Down", "DC"}, "Please confirm - delete (Y/-)?"},
                          {{"y"}, "Activity: Scrolling", 10}}));
    quit(*s);

    std::vector<std::string> added{""};
    for (const std::string& l : dummy_lines(0)) added.push_back(l);
    const std::string inserted = model(13, added);
    EXPECT_EQ(records(dir), inserted);
    // The deleted capture is gone at once (packed); dbfread agrees.
    auto undated = [](std::string bytes) { return bytes.erase(1, 3); };
    EXPECT_EQ(undated(read_file(dir / "CAPTURES.DBF")),
              undated(testing::captures_dbf({testing::dummy_panel_bytes()})));
    if (testing::run_command("/usr/bin/python3 -c 'import dbfread' 2>/dev/null").status == 0) {
        EXPECT_EQ(output_of("/usr/bin/python3 -c \"import dbfread; print([r['SUBJECT'] for r in "
                            "dbfread.DBF('" +
                            (dir / "CAPTURES.DBF") + "')])\""),
                  "['<Dummy panel>']\n");
    }

    output_of("cd '" + dir.path() + "' && '" TIPSMITH_PATH "' rewrite 2>&1");
    output_of("cd '" + dir.path() + "' && '" TIPSMITH_PATH "' compile 2>&1");
    EXPECT_EQ(records(dir), inserted);
}

}  // namespace
}  // namespace tipsmith::e2e
