/*
 * Builds the colour editor test fixture. help_text writes a CRLF help source, and compile stores
 * it as HELP.TXT, runs MAKEHELP and then LDHELPMU. open builds a ColourEditor on the record that
 * open_help_lines returns, and run or press queue keys on the scripted backend. records parses
 * HELP.DAT's own header, so assertions see what was actually written rather than what the screen
 * shows. Calls must go compile, then open, then run or press, because open reads the HELP.DAT that
 * compile just produced.
 */
#include "editor_fixture.h"

#include "colours/help_lines.h"
#include "helpdb/compiler.h"
#include "platform/console/keys.h"
#include "support/files.h"
#include "viewer/topic_index.h"

namespace tipsmith::testing {

std::string help_text(const std::vector<int>& body_lines) {
    std::string out;
    for (std::size_t k = 0; k < body_lines.size(); ++k) {
        const std::string topic = "T" + std::to_string(k + 1);
        std::string heading = "#$$Topic " + topic;
        // Pads the heading to 38 characters so the key always starts in column 39; "#$$Topic T1"
        // has 11 characters and gets 27 spaces.
        heading.resize(38, ' ');
        out += heading + "key" + topic + "\r\n";
        for (int n = 1; n <= body_lines[k]; ++n)
            out += topic + " line " + std::to_string(n) + "\r\n";
    }
    return out;
}

EditorTest::EditorTest(bool mono) {
    rt.settings.MONO = mono;
    areas.set_deleted_hidden(true);
}

void EditorTest::compile(const std::string& text) {
    write_file("HELP.TXT", text);
    // MAKEHELP's result is taken as empty on success, and any other text fails the test; an ASSERT
    // here returns only from compile.
    ASSERT_EQ(MAKEHELP(rt), "");
    areas.close_all();
    LDHELPMU(rt, false);
}

ColourEditor& EditorTest::open() {
    first_rec = open_help_lines(rt);
    editor = std::make_unique<ColourEditor>(rt, first_rec);
    // Cleared so that the first press on this new editor calls enter again.
    entered = false;
    return *editor;
}

void EditorTest::run(const std::vector<int>& keys) {
    backend.keys(keys);
    // The trailing Esc is what lets editor->run return once the scripted keys are used up.
    backend.keys({key::kEsc});
    editor->run();
}

void EditorTest::press(const std::vector<int>& keys) {
    if (!entered) editor->enter();
    entered = true;
    // Each queued key must be taken by a step that returns true, so a key that ends the editor
    // early fails the test.
    backend.keys(keys);
    while (backend.pending() > 0) ASSERT_TRUE(editor->step()) << "the editor ended";
}

ColourEditor& EditorTest::edit(const std::string& text, const std::vector<int>& keys) {
    compile(text);
    open();
    run(keys);
    return *editor;
}

std::vector<std::string> EditorTest::records() const {
    const std::string bytes = read_file("HELP.DAT");
    // Reads a little-endian 16-bit value at byte offset `at`.
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                           << 8;
    };
    // The record count is bytes 4 to 7 as a little-endian 32-bit value, built from two halves; for
    // bytes 25, 0, 0, 0 it is 25. Each record then starts at header + r * length.
    const std::uint32_t count = u16(4) | static_cast<std::uint32_t>(u16(6)) << 16;
    const std::size_t header = u16(8), length = u16(10);
    std::vector<std::string> out;
    for (std::uint32_t r = 0; r < count; ++r)
        out.push_back(bytes.substr(header + r * length, length));
    return out;
}

std::string EditorTest::text_of(long rec) const {
    // `rec` counts from 1, and at() throws on a number past the end. Offset 1 skips the deletion
    // flag, and the 144 bytes that follow are 72 character and attribute pairs.
    return records().at(static_cast<std::size_t>(rec - 1)).substr(1, 144);
}

std::string EditorTest::at(int row, int col, int len) const {
    return con.screen().text(row, col, len);
}

int EditorTest::attr(int row, int col) const {
    return con.screen().at(row, col).attr;
}

bool EditorTest::showed(int row, int col, const std::string& text) const {
    // Looks through every presented frame, so a message that was shown briefly and then cleared
    // still counts.
    for (const Screen& s : backend.frames)
        if (s.text(row, col, static_cast<int>(text.size())) == text) return true;
    return false;
}

}  // namespace tipsmith::testing
