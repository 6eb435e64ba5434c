// Alt-0 in a host application's help, in a real terminal: host-demo grabs
// its own screens into the CAPTURES.DBF of its help directory, and every
// captured cell is the cell the terminal showed when Alt-0 was pressed. The
// table reads back the same in an independent reader.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console/cp437.h"
#include "support/command.h"
#include "support/files.h"
#include "support/screen_strings.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace tipsmith::e2e {
namespace {

namespace fs = std::filesystem;
using testing::padded;

using Shown = std::vector<std::vector<ShownCell>>;

// A blank's foreground is never seen, and terminals clear with the background alone.
ShownCell seen(ShownCell c) {
    if (c.ch == " ") c.colour.fg = 0;
    return c;
}

// Blanks at the end of a row, which tmux leaves out of its capture with
// their colours.
const ShownCell kCut{" ", {-1, -1}};

// The screen's seen cells, every row 80 wide.
Shown full_screen_cells(const TmuxSession& s) {
    Shown out = screen_cells(s);
    for (std::vector<ShownCell>& row : out) row.resize(80, seen(kCut));
    return out;
}

// How the terminal shows a stored cell: the glyph of its code page 437 byte,
// the attribute's colours as SGR numbers (bright foregrounds 90-97; black
// on black is the terminal's default pair).
ShownCell as_shown(char ch, char attr_byte) {
    static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // from blue-green-red bit order
    const int attr = static_cast<unsigned char>(attr_byte);
    const int fg = attr & 15, bg = (attr >> 4) & 7;
    ShownCell c{cp437::to_utf8(std::string(1, ch)),
                {(fg < 8 ? 30 : 90) + ansi[fg & 7], 40 + ansi[bg]}};
    if (fg == 0 && bg == 0) c.colour = SgrColour{};
    return seen(c);
}

struct Stored {
    std::string subject, depth, width, image;
};

std::vector<Stored> records(const std::string& file) {
    std::vector<Stored> out;
    for (std::size_t at = 162; at + 4045 <= file.size(); at += 4045)
        out.push_back({file.substr(at + 1, 40), file.substr(at + 41, 2), file.substr(at + 43, 2),
                       file.substr(at + 45, 4000)});
    return out;
}

std::string hex(const std::string& bytes) {
    std::string out;
    char b[3];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}

struct Expected {
    std::string subject;
    int T, L, B, R;
    const Shown* screen;
};

class GrabE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
        const fs::path own = fs::path(HOST_DEMO_PATH).parent_path().parent_path() / "host-demo";
        for (const char* f : {"HELP.DAT", "palette.hlp"})
            if (fs::exists(own / f)) fs::copy_file(own / f, fs::path(dir.path()) / f);
    }

    // Alt-0 on the screen shown now: its cells, then `keys` in the choice
    // menu and the frame, then the description.
    Shown grab(TmuxSession& s, const std::vector<std::string>& keys, const std::string& subject) {
        Shown before = full_screen_cells(s);
        const std::string text = s.capture();
        s.send_keys({"M-0"});
        EXPECT_TRUE(s.wait_for_text("SAVE ENTIRE DISPLAY OR JUST A PART?")) << s.capture();
        s.send_keys(keys);
        EXPECT_TRUE(s.wait_for_row(23, "Enter description of captured area:")) << s.capture();
        s.send_text(subject);
        s.send_keys({"Enter"});
        // The screen comes back as it was.
        for (int i = 0; i < 100 && s.capture() != text; ++i) ::usleep(50'000);
        EXPECT_EQ(s.capture(), text);
        return before;
    }

    testing::TempDir dir{"ts_grab_e2e"};
};

// The frame names its keys on a line inside it, or says that a help line
// takes only 72 of its columns; Esc gives the screen back whole. While the
// description is typed, the host's top row stays as it was.
TEST_F(GrabE2E, TheFrameShowsItsKeysAndTheDescriptionLeavesTheTopRow) {
    TmuxSession s({HOST_DEMO_PATH, "PATH=" + dir.path() + "/"});
    ASSERT_TRUE(s.wait_for_text("Context key HLP_VAR = CUST_ID")) << s.capture();
    s.send_keys({"F1"});
    ASSERT_TRUE(s.wait_for_row(4, "Customer number")) << s.capture();
    const std::string text = s.capture();
    const std::string top = s.rows()[0];
    ASSERT_TRUE(play(s, {{{"M-0"}, "SAVE ENTIRE DISPLAY OR JUST A PART?"},
                         {{"Enter"}, "78 columns: only 72 fit a help line.", 12},
                         {{"Right", "Right", "Right", "Right", "Right", "Right"},
                          "Arrows narrow, 8 4 6 2 widen, <Enter> stores, <Esc> cancels",
                          12},
                         {{"Escape"}, "Arrows narrow", 12, Until::kGone}}));
    for (int i = 0; i < 100 && s.capture() != text; ++i) ::usleep(50'000);
    EXPECT_EQ(s.capture(), text);

    ASSERT_TRUE(play(s, {{{"M-0"}, "SAVE ENTIRE DISPLAY OR JUST A PART?"},
                         {{"Right", "Enter"}, "Enter description of captured area:", 23}}));
    s.send_text("abc");
    ASSERT_TRUE(s.wait_for_row(23, "abc")) << s.capture();
    EXPECT_EQ(s.rows()[0], top);
    s.send_keys({"Escape"});
    for (int i = 0; i < 100 && s.capture() != text; ++i) ::usleep(50'000);
    EXPECT_EQ(s.capture(), text);
    s.send_keys({"Escape", "Escape"});
    ASSERT_TRUE(s.wait_exit()) << s.capture();
}

TEST_F(GrabE2E, HostDemoGrabsItsHelpScreensCellForCell) {
    TmuxSession s({HOST_DEMO_PATH, "PATH=" + dir.path() + "/"});
    ASSERT_TRUE(s.wait_for_text("Context key HLP_VAR = CUST_ID")) << s.capture();
    s.send_keys({"F1"});
    ASSERT_TRUE(s.wait_for_row(4, "Customer number")) << s.capture();

    const Shown page = grab(s, {"Right", "Enter"}, "Whole page");
    grab(s, {"Enter", "Enter"}, "Frame at once");
    grab(s, {"Enter", "8", "4", "6", "2", "Enter"}, "Frame widened off screen");
    grab(s, {"Enter", "Down", "Down", "Right", "Right", "Right", "Up", "Left", "Enter"},
         "Frame narrowed");
    s.send_keys({"M-F1"});
    ASSERT_TRUE(s.wait_for_text("HELP TOPICS")) << s.capture();
    const Shown menu = grab(s, {"Space", "Right", "6", "Enter"}, "Topic menu, right part");
    s.send_keys({"Escape", "Escape"});
    ASSERT_TRUE(s.wait_exit()) << s.capture();
    EXPECT_EQ(s.exit_status(), 0);

    const std::vector<Expected> want{
        {"Whole page", 0, 0, 24, 79, &page},
        {"Frame at once", 1, 1, 23, 78, &page},
        {"Frame widened off screen", 0, 0, 24, 79, &page},
        {"Frame narrowed", 3, 4, 22, 77, &page},
        {"Topic menu, right part", 1, 2, 23, 79, &menu},
    };

    const std::string file = testing::read_file(fs::path(dir.path()) / "CAPTURES.DBF");
    ASSERT_EQ(file.size(), 162u + 6 * 4045 + 1);
    // The header: version 3, the date, 6 records, header 162, record 4045,
    // the four descriptors, 13 and 0; byte 26 after the records.
    auto desc = [](const char* name, char type, int len, int dec) {
        return padded(name, 11, '\0') + type + std::string(4, '\0') + static_cast<char>(len) +
               static_cast<char>(dec) + std::string(14, '\0');
    };
    EXPECT_EQ(file[0], 3);
    EXPECT_EQ(file.substr(4, 28),
              std::string("\x06\0\0\0\xa2\0\xcd\x0f", 8) + std::string(20, '\0'));
    EXPECT_EQ(file.substr(32, 130), desc("SUBJECT", 'C', 40, 0) + desc("DEPTH", 'N', 2, 0) +
                                        desc("WIDTH", 'N', 2, 0) + desc("IMAGE", 'C', 160, 15) +
                                        std::string("\r\0", 2));
    EXPECT_EQ(file.back(), 26);

    const std::vector<Stored> recs = records(file);
    std::string dummy;
    for (int i = 0; i < 180; ++i) {
        dummy += (i >= 61 && i <= 118)
                     ? "You may edit this dummy panel to create a block to insert."[i - 61]
                     : ' ';
        dummy += '\x3f';
    }
    EXPECT_EQ(recs[0].subject, padded("<Dummy panel>", 40));
    EXPECT_EQ(recs[0].depth + recs[0].width, " 360");
    EXPECT_EQ(recs[0].image, padded(dummy, 4000));

    std::string reader_want;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Expected& w = want[i];
        const Stored& got = recs[i + 1];
        SCOPED_TRACE(w.subject);
        const int depth = w.B - w.T + 1, width = w.R - w.L + 1;
        EXPECT_EQ(got.subject, padded(w.subject, 40));
        EXPECT_EQ(std::stoi(got.depth), depth);
        EXPECT_EQ(std::stoi(got.width), width);
        EXPECT_EQ(got.image.substr(static_cast<std::size_t>(depth * width * 2)),
                  std::string(static_cast<std::size_t>(4000 - depth * width * 2), ' '));
        int mismatches = 0;
        for (int r = 0; r < depth; ++r)
            for (int c = 0; c < width; ++c) {
                const std::size_t at = static_cast<std::size_t>((r * width + c) * 2);
                const ShownCell stored = as_shown(got.image[at], got.image[at + 1]);
                const ShownCell& shown = (*w.screen)[w.T + r][w.L + c];
                const bool same =
                    stored == shown || (shown.colour.bg == kCut.colour.bg && stored.ch == " ");
                if (!same && ++mismatches <= 5)
                    ADD_FAILURE() << "cell " << w.T + r << "," << w.L + c << ": stored '"
                                  << stored.ch << "' " << stored.colour.fg << "/"
                                  << stored.colour.bg << ", shown '" << shown.ch << "' "
                                  << shown.colour.fg << "/" << shown.colour.bg;
            }
        EXPECT_EQ(mismatches, 0);
        reader_want += w.subject + "|" + std::to_string(depth) + "|" + std::to_string(width) + "|" +
                       hex(got.image.substr(0, static_cast<std::size_t>(depth * width * 2))) + "\n";
    }

    // An independent reader sees the same records.
    const std::string script =
        "import sys\n"
        "from dbfread import DBF\n"
        "t = DBF(sys.argv[1], raw=True)\n"
        "assert [f.name for f in t.fields] == ['SUBJECT', 'DEPTH', 'WIDTH', 'IMAGE']\n"
        "for r in list(t)[1:]:\n"
        "    n = int(r['DEPTH']) * int(r['WIDTH']) * 2\n"
        "    print('%s|%d|%d|%s' % (r['SUBJECT'].decode('latin-1').rstrip(), int(r['DEPTH']),\n"
        "          int(r['WIDTH']), r['IMAGE'][:n].hex()))\n";
    testing::write_file(fs::path(dir.path()) / "read.py", script);
    EXPECT_EQ(testing::output_of("/usr/bin/python3 " + dir.path() + "/read.py " + dir.path() +
                                 "/CAPTURES.DBF"),
              reader_want);
    EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "_GRABTMP.DBF"));
}

}  // namespace
}  // namespace tipsmith::e2e
