// Alt-U and Alt-R in the colour editor: each change written to HELP.DAT
// taken back and written again, HELP.DAT compared byte for byte with the
// file before and after the change, and the refusals that write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture/capture_fixtures.h"
#include "colours/colour_editor.h"
#include "editor_fixture.h"
#include "platform/console/keys.h"
#include "support/files.h"
#include "support/screen_strings.h"

namespace tipsmith::testing {
namespace {

constexpr int kDown = key::kDown, kRight = key::kRight, kEnter = key::kEnter;
constexpr int kAltU = key::kAltU, kAltR = key::kAltR;
constexpr int kF2 = key::F(2), kF3 = key::F(3), kF6 = key::F(6), kF8 = key::F(8), kF9 = key::F(9),
              kF10 = key::F(10);

// From the entry: help line 2 painted in 30 over its first two cells, saved.
const std::vector<int> kPaintLine2 = {kDown, kF3, kDown, kDown, kF3, kF6, kRight, kRight, kF2};

struct Undo : EditorTest {
    std::string dat() const { return read_file("HELP.DAT"); }
    std::string message() const { return at(0, 0, 80); }
    // Starts the editor on a freshly compiled help text of 24 and 5 lines,
    // with the dummy panel in CAPTURES.DBF.
    void start() {
        areas.close_all();
        compile(help_text({24, 5}));
        write_file("CAPTURES.DBF", captures_dbf({dummy_panel_bytes()}));
        open();
    }
    // HELP.DAT built anew beside itself and renamed into place, as a compile
    // does; the same records.
    void replace() {
        write_file("HELP.NEW", dat());
        std::filesystem::rename("HELP.NEW", "HELP.DAT");
    }
    void write_line_2() { scribble(rec(2)); }
    // Rewrites the first cell of record `rec` in place, as another program would.
    void scribble(long rec) {
        const std::string bytes = dat();
        const std::size_t header =
            static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
        const std::size_t length =
            static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
        std::fstream f("HELP.DAT", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(header + (rec - 1) * length + 1));
        f.write("ZZ", 2);
    }
};

TEST_F(Undo, EachKindOfChangeIsUndoneAndRedoneByteForByte) {
    const std::vector<int> import = {kDown, kDown, key::kCtrlF10, kEnter, kEnter, key::kPgDn};
    const struct {
        const char* what;
        std::vector<int> before;  // keys that bring the file to its state before the change
        std::vector<int> change;
        std::string said;  // after "Undone: " and "Redone: "
    } cases[] = {
        {"F2", {}, kPaintLine2, "colours of line 2"},
        {"F8", kPaintLine2, {kF8}, "colours repeated on line 3"},
        {"F9", kPaintLine2, {kF9, 'y'}, "colours removed from line 2"},
        {"F10", {kDown}, {kF10, 'a', 'b', kEnter}, "edit of line 2"},
        {"import", {}, import, "import of 4 lines at line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        press(c.before);
        const std::string before = dat();
        press(c.change);
        const std::string after = dat();
        ASSERT_NE(after, before);

        press({kAltU});
        EXPECT_EQ(dat(), before);
        EXPECT_EQ(message(), padded("Undone: " + c.said, 80));
        press({kAltR});
        EXPECT_EQ(dat(), after);
        EXPECT_EQ(message(), padded("Redone: " + c.said, 80));
        press({kAltU});
        EXPECT_EQ(dat(), before);
        EXPECT_TRUE(backend.tones.empty());
    }
}

// The window shows the line undone at once, as its working line, and the
// note goes at the next key.
TEST_F(Undo, TheLineUndoneIsShownAtOnceAsTheWorkingLine) {
    start();
    press({kDown, kF10, 'a', 'b', kEnter, kDown, kDown, kDown});
    EXPECT_EQ(at(12, 1, 3), "T1 ");
    press({kAltU});
    EXPECT_EQ(editor->view().shown.front(), rec(2));
    EXPECT_EQ(at(12, 1, 72), padded("T1 line 1", 72));
    press({kAltR});
    EXPECT_EQ(at(12, 1, 9), "ab line 1");  // typed over
    press({kDown});
    EXPECT_EQ(message(), padded("", 80));
}

// Undo goes back step by step to the file the editor was entered with and
// no further; redo forward to the last change; a new change drops what was
// undone.
TEST_F(Undo, ManyStepsDeepNothingBeyondAndANewChangeDropsTheRedo) {
    start();
    std::vector<std::string> states = {dat()};
    for (const std::vector<int>& change :
         {kPaintLine2, std::vector<int>{kF8}, std::vector<int>{kF10, 'x', kEnter},
          std::vector<int>{kF9, 'Y'}}) {
        press(change);
        states.push_back(dat());
        ASSERT_NE(states.back(), states[states.size() - 2]);
    }
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        press({kAltU});
        EXPECT_EQ(dat(), states[k - 1]) << "undo to state " << k - 1;
    }
    press({kAltU});
    EXPECT_EQ(message(), padded("Nothing to undo", 80));
    EXPECT_EQ(dat(), states.front());
    EXPECT_EQ(backend.tones.size(), 1u);
    for (std::size_t k = 1; k < states.size(); ++k) {
        press({kAltR});
        EXPECT_EQ(dat(), states[k]) << "redo to state " << k;
    }
    press({kAltR});
    EXPECT_EQ(message(), padded("Nothing to redo", 80));

    press({kAltU, kAltU});
    EXPECT_EQ(dat(), states[2]);
    press({key::kCtrlPgUp, kDown, kDown, kDown, kDown, kF10, 'q', kEnter});
    const std::string fresh = dat();
    press({kAltR});
    EXPECT_EQ(message(), padded("Nothing to redo", 80));
    EXPECT_EQ(dat(), fresh);
    press({kAltU, kAltU});
    EXPECT_EQ(dat(), states[1]);
}

// An import whose lines were then edited comes back out exactly, in order:
// the edits first, then the lines with the index as it was.
TEST_F(Undo, AnImportWhoseLinesWereEditedIsUndoneInOrder) {
    start();
    const std::string before = dat();
    press({kDown, kDown, key::kCtrlF10, kEnter, kEnter, key::kPgDn});
    const std::string imported = dat();
    press({kDown, kDown, kF10, 'e', kEnter});  // the panel's middle row
    press(kPaintLine2);                        // and a line of the panel
    press({kAltU, kAltU});
    EXPECT_EQ(dat(), imported);
    press({kAltU});
    EXPECT_EQ(dat(), before);
    EXPECT_EQ(editor->view().shown.front(), rec(3));
}

// HELP.DAT replaced under the editor (compiled again by another process),
// or written in place by another program: undo and redo say why and write
// nothing.
TEST_F(Undo, AFileChangedByAnotherProgramIsRefusedAndNothingIsWritten) {
    const struct {
        const char* what;
        std::vector<int> change;
        void (Undo::*meddle)();
        std::string said;
    } cases[] = {
        {"replaced after F2", kPaintLine2, &Undo::replace,
         "Not undone: HELP.DAT was replaced since (compiled again?)"},
        {"written after F10",
         {kDown, kF10, 'w', kEnter},
         &Undo::write_line_2,
         "Not undone: HELP.DAT was written by another program since"},
        {"written after an import",
         {kDown, kDown, key::kCtrlF10, kEnter, kEnter, key::kPgDn},
         &Undo::write_line_2,
         "Not undone: HELP.DAT was written by another program since"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        backend.tones.clear();
        press(c.change);
        (this->*c.meddle)();
        const std::string meddled = dat();
        press({kAltU});
        EXPECT_EQ(message(), padded(c.said, 80));
        EXPECT_EQ(dat(), meddled);
        EXPECT_EQ(backend.tones.size(), 1u);
        press({kAltU});
        EXPECT_EQ(dat(), meddled);
    }
}

}  // namespace
}  // namespace tipsmith::testing
