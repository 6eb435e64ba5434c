// The colour editor on damaged help databases: every key of every mode
// either works on what can be shown or is refused, nothing crashes or hangs,
// and the file keeps its shape and every record before the help lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "colours/colour_editor.h"
#include "editor_fixture.h"
#include "platform/console/keys.h"
#include "platform/tables/work_areas.h"
#include "support/files.h"
#include "viewer/topic_index.h"

namespace tipsmith::testing {
namespace {

// Builds one 72-cell help line as 144 bytes of character then attribute, padding with spaces and
// cutting text past 72. For example, cells("ab") gives 'a',126,'b',126 and then 70 space/126
// pairs.
std::string cells(const std::string& text, char attr = 126) {
    std::string out;
    for (std::size_t i = 0; i < 72; ++i) {
        out += i < text.size() ? text[i] : ' ';
        out += attr;
    }
    return out;
}

// One damaged HELP.DAT. text_width is the width of the TEXT field, and texts gives one record
// each, in order. In shown, an empty string asks for a fully blank row.
struct Damaged {
    const char* what;
    int text_width;
    std::vector<std::string> texts;
    std::vector<long> deleted;       // record numbers marked deleted
    std::vector<std::string> shown;  // the start of rows 12.. at entry; "*" any
};

// Appends every record before marking any deleted, so each GOTO in the second loop finds its
// record. Every record gets the print codes "zz", which the checks later expect unchanged. The
// areas are closed so that the bytes are on disk before the test reads them.
void write_table(const Damaged& d) {
    WorkAreas wa;
    wa.create("HELP.DAT", {{"TEXT", 'C', d.text_width, 0}, {"PRINTCODES", 'C', 6, 0}});
    Table& t = wa.current();
    for (const std::string& text : d.texts) {
        t.APPEND_BLANK();
        t.REPLACE("TEXT", text);
        t.REPLACE("PRINTCODES", "zz");
    }
    for (long rec : d.deleted) {
        t.GOTO(rec);
        t.DELETE();
    }
    wa.close_all();
}

TEST_F(EditorTest, DamagedDatabasesAreShownAsFarAsTheyGoAndNeverBroken) {
    const std::string heading = cells("#$$Only topic                        k1");
    std::string garbage;
    // Gives 144 bytes of mixed values, so the characters and attributes of these cell strings are
    // arbitrary.
    for (int i = 0; i < 144; ++i) garbage += static_cast<char>((i * 37) % 256);
    // Text that is not in cell form is read as pairs, so only every other byte shows. For example,
    // "a line" gives 'a','l','n' ("aln"), and "#$$Short" cut to 10 gives "#$hr".
    const std::vector<Damaged> cases = {
        {"no records", 144, {}, {}, {""}},
        {"no topic heading", 144, {"   2   2", "plain text", "more plain text"}, {}, {""}},
        {"a heading without text", 144, {"   1   1", "Only topic", heading}, {}, {"#$$Only", ""}},
        {"short TEXT field",
         10,
         {"index", "#$$Short", "a line", "another line"},
         {},
         {"#$hr", "aln", "aohrl", ""}},
        {"odd cell strings and garbage attributes",
         144,
         {"index", heading, "plain text, not cells", garbage, garbage.substr(0, 143),
          std::string(144, '\0'), cells("last")},
         {},
         {"#$$Only", "pantx,", "*", "*", "", "last", ""}},
        {"TEXT wider than a line",
         200,
         {"index", heading + std::string(56, 'Z'), cells("a line") + std::string(56, 'Z')},
         {},
         {"#$$Only", "a line", ""}},
        {"deleted records in the middle and at the end",
         144,
         {"index", heading, cells("one"), cells("gone"), cells("two"), cells("gone too")},
         {4, 6},
         {"#$$Only", "one", "two", ""}},
    };
    using namespace key;
    // The groups are sent in order whatever happened before. Together they walk the scrolling
    // keys, the F-key modes, Ctrl-F10 and F1. The editor must have ended by the last group.
    const std::vector<std::vector<int>> groups = {
        {kUp},
        {kDown},
        {kPgDn},
        {kCtrlPgDn},
        {kDown},
        {kPgUp},
        {kCtrlPgUp},
        {kDown},
        {F(3), kDown, F(3), F(6), kRight, kRight, F(2)},
        {F(3), F(5), F(6), kRight, F(7), kRight, F(2)},
        {F(8)},
        {F(9), 'y'},
        {F(10), kIns, 'x', kDel, kEnter},
        {kUp, F(8)},
        {F(3), kUp, kUp, F(3), F(6), kRight, kEsc},
        {kCtrlF10},
        {kF1, kEsc, kEsc, kEsc},
    };
    for (const Damaged& d : cases) {
        SCOPED_TRACE(d.what);
        write_table(d);
        // Taken before anything else runs, so the header and records can be compared byte for byte
        // at the end.
        const std::string before = read_file("HELP.DAT");
        LDHELPMU(rt, false);
        areas.close_all();
        open();
        editor->enter();
        // Checks the rows from 12 down at entry, one row for each entry of shown.
        for (std::size_t i = 0; i < d.shown.size(); ++i) {
            if (d.shown[i] == "*") continue;
            // Reads the 72 columns inside the window frame, starting at column 1.
            const std::string row = at(12 + static_cast<int>(i), 1, 72);
            EXPECT_EQ(row.substr(0, d.shown[i].size()), d.shown[i]) << "row " << 12 + i;
            // An empty prefix always matches, so this check is what makes "" mean a wholly blank
            // row.
            if (d.shown[i].empty()) {
                EXPECT_EQ(row, std::string(72, ' ')) << "row " << 12 + i;
            }
        }
        // Set once step() returns false; no later key is stepped after that.
        bool ended = false;
        for (const std::vector<int>& g : groups) {
            SCOPED_TRACE(::testing::PrintToString(g));
            // Without a line to colour, F3 is refused and a later Esc leaves the editor.
            if (d.shown.size() > 2) {
                EXPECT_FALSE(ended) << "the editor ended before the last keys";
            }
            // Queues the group and steps until either the queue is empty or the editor ends.
            backend.keys(g);
            while (!ended && backend.pending() > 0) ended = !editor->step();
        }
        EXPECT_TRUE(ended);
        while (backend.pending() > 0) backend.read_key(1);  // keys left after an early end
        areas.close_all();
        const std::string after = read_file("HELP.DAT");
        // An equal size means no record was added or removed.
        ASSERT_EQ(after.size(), before.size());
        // Little-endian 16-bit values: bytes 8 and 9 give the header size and bytes 10 and 11 give
        // the record length. For example, 0x41 and 0x00 make 65.
        const std::size_t header =
            static_cast<unsigned char>(before[8]) | static_cast<unsigned char>(before[9]) << 8;
        const std::size_t length =
            static_cast<unsigned char>(before[10]) | static_cast<unsigned char>(before[11]) << 8;
        // Bytes 0 to 3 are left out of the comparison.
        EXPECT_EQ(after.substr(4, header - 4), before.substr(4, header - 4)) << "the header";
        for (long r = 1; r <= static_cast<long>(d.texts.size()); ++r) {
            // Record r starts at header + (r-1)*length. With width 144 a record is 1 flag byte,
            // 144 TEXT bytes and 6 PRINTCODES bytes, 151 in all.
            const std::size_t at = header + static_cast<std::size_t>(r - 1) * length;
            // Records numbered below first_rec must be byte-identical.
            if (r < first_rec) {
                EXPECT_EQ(after.substr(at, length), before.substr(at, length)) << "record " << r;
            }
            // The deletion flag and the print codes of every record stay.
            EXPECT_EQ(after[at], before[at]) << "record " << r;
            // The last 6 bytes of a record are the PRINTCODES field.
            EXPECT_EQ(after.substr(at + length - 6, 6), before.substr(at + length - 6, 6))
                << "record " << r;
        }
        // TEXT bytes past the 144 cell bytes (offset 1 skips the flag) must keep their 'Z's.
        // Records from 2 on carry them; record 1 is "index".
        if (d.text_width > 144) {
            for (long r = 2; r <= static_cast<long>(d.texts.size()); ++r)
                EXPECT_EQ(after.substr(header + (r - 1) * length + 1 + 144, 56),
                          std::string(56, 'Z'))
                    << "past the cells, record " << r;
        }
        // Removed so that the next case creates HELP.DAT afresh.
        std::filesystem::remove("HELP.DAT");
    }
}

}  // namespace
}  // namespace tipsmith::testing
