#pragma once
// What the viewer tests share: a scratch help directory made current, a
// HELP.DAT written record by record in the compiled layout, and a scripted
// console whose every presented screen is kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_screen.h"

namespace tipsmith::testing {

struct TopicSpec {
    std::string name;                // columns 4-38 of the heading line
    std::string keys;                // columns 39-72
    std::vector<std::string> lines;  // body lines, in the default attribute
};

// Writes a help database in the layout the compiler produces, all cells in
// `def_attr`, with `preamble` lines before the first heading. Returns the
// record number of each topic's heading line.
std::vector<long> write_help_dat(const std::string& path, const std::vector<TopicSpec>& topics,
                                 std::uint8_t def_attr = 126,
                                 const std::vector<std::string>& preamble = {});

// `n` topics named "Topic 1".. with key "k1".. and `lines` numbered lines each.
std::vector<TopicSpec> numbered_topics(int n, int lines = 3);

// Replaces the TEXT of one record (padded with blanks to 144 bytes).
void set_text(const std::string& path, long rec, const std::string& bytes);
// A help line: 72 cells of `text` (blank-padded) in `attr`.
std::string cells(const std::string& text, std::uint8_t attr = 126);

// A caller's screen with every character and attribute byte in use, 0 included.
void paint_caller_screen(Console& con);

struct ViewerTest : ::testing::Test, TestScreen {
    ViewerTest();

    // Writes HELP.DAT and loads its index, as a host does at start-up.
    void load(const std::vector<TopicSpec>& topics);

    // The host's side of a help request: its screen painted, F1 bound to
    // HELP, then F1, `keys` and a last key "x" that the host's own wait
    // returns once help has ended.
    void press_f1(const std::vector<int>& keys);
    // The screens help showed while waiting for its keys.
    const Screen& shot(std::size_t i) const;
    std::size_t shot_count() const;

    Screen caller;  // the host's screen when F1 was pressed

    ScratchDir dir{"ts_viewer"};
};

// Text of `len` cells of a row, and a row's text from `col` with trailing blanks dropped.
std::string text_at(const Screen& s, int row, int col, int len);
std::string trimmed_row(const Screen& s, int row, int col = 0);

}  // namespace tipsmith::testing
