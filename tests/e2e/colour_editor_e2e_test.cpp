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

    // Waits until `text` has left the row.
    static bool gone(const TmuxSession& s, int row, const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (s.capture_row(row).find(text) == std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::unique_ptr<TmuxSession> start() {
        TmuxOptions options;
        options.cwd = dir.path();
        auto s = std::make_unique<TmuxSession>(std::vector<std::string>{TIPSMITH_PATH, "FRAG=OFF"},
                                               options);
        EXPECT_TRUE(s->wait_for_text("Quit")) << s->capture();
        s->send_keys({"Down", "Down", "Down", "Enter"});
        EXPECT_TRUE(s->wait_for_row(10, "Activity: Scrolling")) << s->capture();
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

    s->send_keys({"C-PageDown"});
    ASSERT_TRUE(s->wait_for_row(12, "►Second line 18")) << s->capture();
    s->send_keys({"Down"});
    ASSERT_TRUE(s->wait_for_row(24, " Use <^PgDn> then <↑> to go further")) << s->capture();
    s->send_keys({"Up"});  // ends the hint at once and is used up
    ASSERT_TRUE(gone(*s, 24, "Use <")) << s->capture();
    s->send_keys({"Up", "Up"});
    ASSERT_TRUE(s->wait_for_row(12, "►Second line 16")) << s->capture();
    s->send_keys({"C-PageUp"});
    ASSERT_TRUE(s->wait_for_row(12, "►#$$Getting started")) << s->capture();
    s->send_keys({"Escape"});
    ASSERT_TRUE(s->wait_for_text("Quit")) << s->capture();
    s->send_keys({"q"});
    ASSERT_TRUE(s->wait_exit());
    EXPECT_EQ(s->exit_status(), 0);
    EXPECT_EQ(undated(dat()), undated(compiled));  // looking writes nothing
}

TEST_F(ColourEditorE2E, RepeatAndRemoveAttributesAreOnDiskAtOnce) {
    auto s = start();
    s->send_keys({"Down"});  // help line 2 is the working line
    ASSERT_TRUE(s->wait_for_row(12, "►Yellow on red")) << s->capture();

    s->send_keys({"F8"});  // line 3 takes line 2's colours and becomes the working line
    ASSERT_TRUE(s->wait_for_row(12, "►A plain line")) << s->capture();
    const std::string after_f8 = with_attrs(compiled, kFirstRec + 2, std::string(72, kRed));
    EXPECT_EQ(undated(dat()), undated(after_f8));

    s->send_keys({"F9"});
    ASSERT_TRUE(s->wait_for_row(24, "Remove attributes (Y/-)?")) << s->capture();
    s->send_keys({"n"});
    ASSERT_TRUE(gone(*s, 24, "Remove")) << s->capture();
    EXPECT_EQ(undated(dat()), undated(after_f8));

    s->send_keys({"Down"});  // line 4, two runs of colour
    ASSERT_TRUE(s->wait_for_row(12, "►Two runs")) << s->capture();
    EXPECT_EQ(attrs_of(compiled, kFirstRec + 3).substr(0, 14), "OOOOONNNNNNNN~");
    s->send_keys({"F9"});
    ASSERT_TRUE(s->wait_for_row(24, "Remove attributes (Y/-)?")) << s->capture();
    s->send_keys({"y"});
    ASSERT_TRUE(gone(*s, 24, "Remove")) << s->capture();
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
    s->send_keys({"Down", "Down"});  // help line 3, the plain line
    ASSERT_TRUE(s->wait_for_row(12, "►A plain line")) << s->capture();
    const long line3 = kFirstRec + 2;

    // The frame from 126 down twice is 30, yellow on blue: three cells painted.
    s->send_keys({"F3", "Down", "Down", "F3", "F6", "Right", "Right", "Right"});
    ASSERT_TRUE(s->wait_for_row(10, "Activity: Painting")) << s->capture();
    s->send_keys({"F2"});
    ASSERT_TRUE(s->wait_for_row(10, "Activity: Scrolling")) << s->capture();
    std::string want = with_attrs(compiled, line3, std::string(3, 30) + std::string(69, kDefault));
    EXPECT_EQ(undated(dat()), undated(want));

    // Blinking: the same colour with the blink bit on the first cell.
    s->send_keys({"F3", "F7", "F3", "F6", "Right", "F2"});
    ASSERT_TRUE(s->wait_for_row(24, "F7 Flash Off")) << s->capture();
    ASSERT_TRUE(s->wait_for_row(10, "Activity: Scrolling")) << s->capture();
    want[text_at(line3) + 1] = static_cast<char>(158);
    EXPECT_EQ(undated(dat()), undated(want));

    // Black on black is refused in the grid; Esc leaves it without a change.
    s->send_keys({"F3", "Up", "Right", "Right", "F3"});
    ASSERT_TRUE(s->wait_for_row(12, "Invalid colour")) << s->capture();
    ASSERT_TRUE(gone(*s, 12, "Invalid colour")) << s->capture();
    s->send_keys({"Escape"});
    ASSERT_TRUE(s->wait_for_row(10, "Activity: Scrolling")) << s->capture();
    EXPECT_EQ(undated(dat()), undated(want));

    // F10: two characters inserted at the start; the colours stay put.
    s->send_keys({"F10"});
    ASSERT_TRUE(s->wait_for_row(10, "Activity: Editing")) << s->capture();
    s->send_keys({"IC"});  // insert mode, which the run starts without
    ASSERT_TRUE(s->wait_for_row(0, "when done.   Ins")) << s->capture();
    s->send_text("xy");
    s->send_keys({"Enter"});
    ASSERT_TRUE(s->wait_for_row(12, "►xyA plain line")) << s->capture();
    ASSERT_TRUE(s->wait_for_row(10, "Activity: Scrolling")) << s->capture();
    std::string text = "xyA plain line to take the colours";
    for (std::size_t i = 0; i < text.size(); ++i) want[text_at(line3) + 2 * i] = text[i];
    EXPECT_EQ(undated(dat()), undated(want));

    s->send_keys({"Escape"});
    ASSERT_TRUE(s->wait_for_text("Quit")) << s->capture();
    s->send_keys({"q"});
    ASSERT_TRUE(s->wait_exit());
    EXPECT_EQ(s->exit_status(), 0);
}

TEST_F(ColourEditorE2E, F1ShowsTheWorkingLinesTopicAndComesBack) {
    auto s = start();
    s->send_keys({"C-PageDown"});
    for (int i = 0; i < 8; ++i) s->send_keys({"Up"});  // to the second topic's heading
    ASSERT_TRUE(s->wait_for_row(12, "►#$$Second topic")) << s->capture();
    s->send_keys({"F1"});
    ASSERT_TRUE(s->wait_for_text("Second topic")) << s->capture();
    ASSERT_TRUE(s->wait_for_text("Help Topic   2 of   2")) << s->capture();
    s->send_keys({"Escape"});
    ASSERT_TRUE(s->wait_for_row(10, "Activity: Scrolling")) << s->capture();
    EXPECT_EQ(s->rows()[12].rfind("►#$$Second topic", 0), 0u) << s->capture();
    s->send_keys({"Up"});
    ASSERT_TRUE(s->wait_for_row(12, "►Start line 9")) << s->capture();
}

TEST_F(ColourEditorE2E, RewriteThenCompileGivesTheSameRecords) {
    auto s = start();
    s->send_keys({"Down", "F8"});
    ASSERT_TRUE(s->wait_for_row(12, "►A plain line")) << s->capture();
    s->send_keys({"Escape"});
    ASSERT_TRUE(s->wait_for_text("Quit")) << s->capture();
    s->send_keys({"q"});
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
