#pragma once
// What the colour editor tests share: a scratch help directory made current
// with a help text compiled into HELP.DAT by the real compiler, its palette
// and topic index loaded, and HELP.DAT opened as main-menu option 4 opens it.
// The editor runs on a scripted console that keeps every presented screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colours/colour_editor.h"
#include "support/temp_dir.h"
#include "support/test_screen.h"

namespace tipsmith::testing {

// A help text of topics, each a heading and `body` lines "T<k> line <n>";
// the lines count from 1 over the whole text, headings included, so line n
// of the help is record FIRST_REC + n - 1.
std::string help_text(const std::vector<int>& body_lines);

struct EditorTest : ::testing::Test, TestScreen {
    explicit EditorTest(bool mono = false);

    // Writes HELP.TXT, compiles it, loads the palette and the topic index.
    void compile(const std::string& text);
    // Opens HELP.DAT as option 4 does and makes the editor.
    ColourEditor& open();
    // compile + open + the editor run on `keys` followed by Esc.
    ColourEditor& edit(const std::string& text, const std::vector<int>& keys);
    // Runs the open editor on `keys` followed by Esc.
    void run(const std::vector<int>& keys);
    // Enters the open editor (once) and acts on `keys`, leaving it running.
    void press(const std::vector<int>& keys);

    // The records of HELP.DAT as stored, deletion flag first.
    std::vector<std::string> records() const;
    // The TEXT of record `rec`, read from the file.
    std::string text_of(long rec) const;
    // A help line's number (from 1) to its record number.
    long rec(int line) const { return first_rec + line - 1; }

    // Text of `len` cells of a row; attribute of a cell.
    std::string at(int row, int col, int len) const;
    int attr(int row, int col) const;
    // Whether a presented screen showed `text` at row, col.
    bool showed(int row, int col, const std::string& text) const;

    ScratchDir dir{"ts_editor"};
    long first_rec = 0;
    std::unique_ptr<ColourEditor> editor;
    bool entered = false;
};

struct MonoEditorTest : EditorTest {
    MonoEditorTest() : EditorTest(true) {}
};

}  // namespace tipsmith::testing
