// Main-menu option 4, the colour editor, in a real terminal: the entry
// screen, scrolling to both ends, the line operations with HELP.DAT compared
// byte for byte after each, a kill -9 right after a change, F1 and back, and
// rewrite then compile giving the same records.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/command.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

using testing::output_of;
using testing::read_file;
using testing::run_command;
using testing::write_file;

constexpr std::size_t kHeader = 98;
constexpr std::size_t kRecord = 151;
constexpr char kDefault = 126;  // the built-in help-body attribute
constexpr char kRed = 'N';      // yellow on red, 78

// A help line of HELP.TXT: text in columns 1-72, then blank print codes and
// the hue code from column 79.
std::string line(std::string text, const std::string& hue = "") {
    text.resize(78, ' ');
    return text + hue + "\r\n";
}

// Two topics of eight lines; help line 2 is all yellow on red, line 4 has
// two runs.
std::string help_txt() {
    std::string t = line("#$$Getting started                    start");
    t += line("Yellow on red all along", std::string(1, kRed) + "h");
    t += line("A plain line to take the colours");
    t += line("Two runs then the default", "O%N(");
    for (int i = 5; i <= 9; ++i) t += line("Start line " + std::to_string(i));
    t += line("#$$Second topic                       second");
    for (int i = 11; i <= 18; ++i) t += line("Second line " + std::to_string(i));
    return t;
}

struct ColourEditorE2E : ::testing::Test {
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
        write_file(dir / "HELP.TXT", help_txt());
        output_of("cd '" + dir.path() + "' && '" TIPSMITH_PATH "' compile 2>&1");
        compiled = read_file(dir / "HELP.DAT");
        ASSERT_GT(compiled.size(), kHeader);
    }

    // The file with the header's date bytes (1 to 3) left out.
    static std::string undated(std::string bytes) { return bytes.erase(1, 3); }
    std::string dat() const { return read_file(dir / "HELP.DAT"); }
    // Byte offset of the TEXT of record `rec` in HELP.DAT.
    static std::size_t text_at(long rec) { return kHeader + (rec - 1) * kRecord + 1; }
    // `bytes` with the attributes of record `rec` set from `attrs`.
    static std::string with_attrs(std::string bytes, long rec, const std::string& attrs) {
        for (std::size_t i = 0; i < 72; ++i) bytes[text_at(rec) + 2 * i + 1] = attrs[i];
        return bytes;
    }
    std::string attrs_of(const std::string& bytes, long rec) const {
        std::string out;
        for (std::size_t i = 0; i < 72; ++i) out += bytes[text_at(rec) + 2 * i + 1];
        return out;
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

    testing::TempDir dir{"ts_editor_e2e"};
    std::string compiled;
    // Two topics: the page list, two topic entries, then the help lines.
    static constexpr long kFirstRec = 4;
};

TEST_F(ColourEditorE2E, EntryScreenAndScrollingToBothEnds) {
    auto s = start();
    const std::vector<std::string> rows = s->rows();
    EXPECT_EQ(rows[11].rfind("┌──", 0), 0u) << rows[11];
    EXPECT_EQ(rows[12].rfind("►#$$Getting started", 0), 0u) << rows[12];
    EXPECT_NE(rows[12].find("◄Action"), std::string::npos) << rows[12];
    EXPECT_EQ(rows[21].rfind("│#$$Second topic", 0), 0u) << rows[21];
    EXPECT_NE(rows[2].find("Tipsmith"), std::string::npos);
    EXPECT_NE(rows[3].find("Color Editor"), std::string::npos);

    ASSERT_TRUE(play(*s, {{{"C-PageDown"}, "►Second line 18", 12},
                          {{"Down"}, " Use <^PgDn> then <↑> to go further", 24},
                          // Up ends the hint at once and is used up.
                          {{"Up"}, "Use <", 24, Until::kGone},
                          {{"Up", "Up"}, "►Second line 16", 12},
                          {{"C-PageUp"}, "►#$$Getting started", 12},
                          {{"Escape"}, "Quit"},
                          {{"q"}}}));
    ASSERT_TRUE(s->wait_exit());
    EXPECT_EQ(s->exit_status(), 0);
    EXPECT_EQ(undated(dat()), undated(compiled));  // looking writes nothing
}

TEST_F(ColourEditorE2E, RepeatAndRemoveAttributesAreOnDiskAtOnce) {
    auto s = start();
    // Help line 2 is the working line; F8 gives line 3 its colours and
    // makes line 3 the working line.
    ASSERT_TRUE(play(*s, {{{"Down"}, "►Yellow on red", 12}, {{"F8"}, "►A plain line", 12}}));
    const std::string after_f8 = with_attrs(compiled, kFirstRec + 2, std::string(72, kRed));
    EXPECT_EQ(undated(dat()), undated(after_f8));

    ASSERT_TRUE(
        play(*s, {{{"F9"}, "Remove attributes (Y/-)?", 24}, {{"n"}, "Remove", 24, Until::kGone}}));
    EXPECT_EQ(undated(dat()), undated(after_f8));

    ASSERT_TRUE(play(*s, {{{"Down"}, "►Two runs", 12}}));  // line 4, two runs of colour
    EXPECT_EQ(attrs_of(compiled, kFirstRec + 3).substr(0, 14), "OOOOONNNNNNNN~");
    ASSERT_TRUE(
        play(*s, {{{"F9"}, "Remove attributes (Y/-)?", 24}, {{"y"}, "Remove", 24, Until::kGone}}));
    // Killed right after the screen shows it done: the change is in the file.
    ASSERT_EQ(::kill(s->program_pid(), SIGKILL), 0);
    const std::string after_f9 = with_attrs(after_f8, kFirstRec + 3, std::string(72, kDefault));
    EXPECT_EQ(undated(dat()), undated(after_f9));

    // An independent reader finds every record, the changed one as written.
    if (run_command("command -v dbfdump >/dev/null 2>&1").status != 0) return;
    std::filesystem::create_symlink(dir / "HELP.DAT", dir / "guarded.dbf");
    const std::string dump = output_of("dbfdump -m -r '" + (dir / "guarded.dbf") + "'");
    EXPECT_NE(dump.find("Record: 20\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Record: 21\n"), std::string::npos) << dump;
    std::string cells;
    for (char c : std::string("Two runs then")) cells += std::string{c, kDefault};
    EXPECT_NE(dump.find("TEXT: " + cells), std::string::npos) << dump;
}

TEST_F(ColourEditorE2E, PaintingBlinkingRefusalsAndEditingByteForByte) {
    auto s = start();
    const long line3 = kFirstRec + 2;
    // Help line 3, the plain line; the frame from 126 down twice is 30,
    // yellow on blue: three cells painted.
    ASSERT_TRUE(play(
        *s,
        {{{"Down", "Down"}, "►A plain line", 12},
         {{"F3", "Down", "Down", "F3", "F6", "Right", "Right", "Right"}, "Activity: Painting", 10},
         {{"F2"}, "Activity: Scrolling", 10}}));
    std::string want = with_attrs(compiled, line3, std::string(3, 30) + std::string(69, kDefault));
    EXPECT_EQ(undated(dat()), undated(want));

    // Blinking: the same colour with the blink bit on the first cell.
    // Back in Scrolling, F7 is greyed as "Flash On", as every colouring starts.
    ASSERT_TRUE(play(*s, {{{"F3", "F7", "F3", "F6", "Right"}, "F7 Flash Off", 24},
                          {{"F2"}, "F7 Flash On ", 24},
                          {{}, "Activity: Scrolling", 10}}));
    want[text_at(line3) + 1] = static_cast<char>(158);
    EXPECT_EQ(undated(dat()), undated(want));

    // Black on black is refused in the grid; Esc leaves it without a change.
    ASSERT_TRUE(play(*s, {{{"F3", "Up", "Right", "Right", "F3"}, "Invalid colour", 12},
                          {{}, "Invalid colour", 12, Until::kGone},
                          {{"Escape"}, "Activity: Scrolling", 10}}));
    EXPECT_EQ(undated(dat()), undated(want));

    // F10: two characters inserted at the start; the colours stay put.
    ASSERT_TRUE(play(*s, {{{"F10"}, "Activity: Editing", 10},
                          // Insert mode, which the run starts without.
                          {{"IC"}, "when done.   Ins", 0},
                          Step::typing("xy", {"Enter"}, "►xyA plain line", 12),
                          {{}, "Activity: Scrolling", 10}}));
    std::string text = "xyA plain line to take the colours";
    for (std::size_t i = 0; i < text.size(); ++i) want[text_at(line3) + 2 * i] = text[i];
    EXPECT_EQ(undated(dat()), undated(want));

    ASSERT_TRUE(play(*s, {{{"Escape"}, "Quit"}, {{"q"}}}));
    ASSERT_TRUE(s->wait_exit());
    EXPECT_EQ(s->exit_status(), 0);
}

// Alt-U takes a saved colouring back and Alt-R writes it again, HELP.DAT
// compared after each; Alt-T goes to a topic from the list and "/" to a
// line holding a text. The selection frame on the grid's last row and
// column leaves the status line whole.
TEST_F(ColourEditorE2E, UndoRedoTopicsAndFinding) {
    auto s = start();
    const long line3 = kFirstRec + 2;
    ASSERT_TRUE(play(
        *s,
        {{{"Down", "Down"}, "►A plain line", 12},
         {{"F3", "Down", "Down", "F3", "F6", "Right", "Right", "Right"}, "Activity: Painting", 10},
         {{"F2"}, "Activity: Scrolling", 10}}));
    const std::string painted =
        with_attrs(compiled, line3, std::string(3, 30) + std::string(69, kDefault));
    EXPECT_EQ(undated(dat()), undated(painted));

    ASSERT_TRUE(play(*s, {{{"M-u"}, "Undone: colours of line 3", 0}}));
    EXPECT_EQ(undated(dat()), undated(compiled));
    ASSERT_TRUE(play(*s, {{{"M-r"}, "Redone: colours of line 3", 0}}));
    EXPECT_EQ(undated(dat()), undated(painted));
    ASSERT_TRUE(play(*s, {{{"M-r"}, "Nothing to redo", 0}}));
    EXPECT_EQ(undated(dat()), undated(painted));

    ASSERT_TRUE(play(*s, {{{"M-t"}, " HELP TOPICS "},
                          {{"Down", "Enter"}, "►#$$Second topic", 12},
                          {{"/"}, "Find:", 0},
                          Step::typing("line 12", {"Enter"}, "►Second line 12", 12),
                          {{}, "Found in line 12", 0}}));

    // The frame on 127 (the last row and column of the grid), then on 112.
    ASSERT_TRUE(play(*s, {{{"F3", "Right"}, "Activity: Selecting", 10}}));
    EXPECT_NE(s->rows()[10].find("Press <Esc> to exit when finished"), std::string::npos)
        << s->capture();
    ASSERT_TRUE(play(*s, {{{"Right"}, "Activity: Selecting", 10}}));
    EXPECT_NE(s->rows()[10].find("Press <Esc> to exit when finished"), std::string::npos)
        << s->capture();
    ASSERT_TRUE(play(*s, {{{"Escape"}, "Activity: Scrolling", 10}, {{"Escape"}, "Quit"}, {{"q"}}}));
    ASSERT_TRUE(s->wait_exit());
    EXPECT_EQ(s->exit_status(), 0);
    EXPECT_EQ(undated(dat()), undated(painted));
}

// F8, F9 and F10 each taken back with Alt-U, HELP.DAT as before the change.
TEST_F(ColourEditorE2E, UndoOfTheLineOperations) {
    auto s = start();
    // Help line 2 is all yellow on red: F8 carries that to line 3.
    ASSERT_TRUE(play(*s, {{{"Down"}, "►Yellow on red", 12}, {{"F8"}, "►A plain line", 12}}));
    EXPECT_NE(undated(dat()), undated(compiled));
    ASSERT_TRUE(play(*s, {{{"M-u"}, "Undone: colours repeated on line 3", 0}}));
    EXPECT_EQ(undated(dat()), undated(compiled));

    ASSERT_TRUE(play(*s, {{{"Up"}, "►Yellow on red", 12},
                          {{"F9"}, "Remove attributes (Y/-)?", 24},
                          {{"y"}, "Remove", 24, Until::kGone}}));
    EXPECT_NE(undated(dat()), undated(compiled));
    ASSERT_TRUE(play(*s, {{{"M-u"}, "Undone: colours removed from line 2", 0}}));
    EXPECT_EQ(undated(dat()), undated(compiled));

    ASSERT_TRUE(play(*s, {{{"F10"}, "Activity: Editing", 10},
                          Step::typing("zz", {"Enter"}, "►zzllow on red", 12)}));
    EXPECT_NE(undated(dat()), undated(compiled));
    ASSERT_TRUE(play(*s, {{{"M-u"}, "Undone: edit of line 2", 0},
                          {{}, "►Yellow on red", 12},
                          {{"M-u"}, "Nothing to undo", 0}}));
    EXPECT_EQ(undated(dat()), undated(compiled));
    ASSERT_TRUE(play(*s, {{{"Escape"}, "Quit"}, {{"q"}}}));
    ASSERT_TRUE(s->wait_exit());
}

TEST_F(ColourEditorE2E, F1ShowsTheWorkingLinesTopicAndComesBack) {
    auto s = start();
    const std::vector<std::string> up(8, "Up");  // to the second topic's heading
    s->send_keys({"C-PageDown"});
    ASSERT_TRUE(play(*s, {{up, "►#$$Second topic", 12},
                          {{"F1"}, "Second topic"},
                          {{}, "Help Topic   2 of   2"},
                          {{"Escape"}, "Activity: Scrolling", 10}}));
    EXPECT_EQ(s->rows()[12].rfind("►#$$Second topic", 0), 0u) << s->capture();
    ASSERT_TRUE(play(*s, {{{"Up"}, "►Start line 9", 12}}));
}

TEST_F(ColourEditorE2E, RewriteThenCompileGivesTheSameRecords) {
    auto s = start();
    ASSERT_TRUE(play(*s, {{{"Down", "F8"}, "►A plain line", 12}, {{"Escape"}, "Quit"}, {{"q"}}}));
    ASSERT_TRUE(s->wait_exit());
    const std::string edited = dat();
    EXPECT_NE(undated(edited), undated(compiled));
    output_of("cd '" + dir.path() + "' && '" TIPSMITH_PATH "' rewrite 2>&1");
    const std::string text = read_file(dir / "HELP.TXT");
    std::string coloured = line("A plain line to take the colours", std::string(1, kRed) + "h");
    coloured.erase(coloured.size() - 2);  // the rewrite pads to 150 columns
    EXPECT_NE(text.find(coloured), std::string::npos) << text;
    output_of("cd '" + dir.path() + "' && '" TIPSMITH_PATH "' compile 2>&1");
    EXPECT_EQ(undated(dat()), undated(edited));
}

}  // namespace
}  // namespace tipsmith::e2e
