/*
 * Builds help databases for the viewer tests and drives one help request against them.
 * write_help_dat lays records out in order (count list, one index line per topic, preamble, then
 * each topic's heading and body lines) into a table with a 144-byte TEXT column, and returns the
 * heading record numbers that tests use as anchors. ViewerTest::load must run before press_f1,
 * since help needs its loaded index. press_f1 queues F1, the test's keys and a closing 'x', then
 * waits. Help's screens collect in backend.frames, and shot and shot_count read them.
 */
#include "viewer_fixture.h"

#include "platform/console/keys.h"
#include "platform/tables/number_text.h"
#include "support/screen_strings.h"
#include "viewer/help_entry.h"
#include "viewer/topic_index.h"

namespace tipsmith::testing {

// Each cell is the character followed by the attribute byte, giving 144 bytes to fill TEXT. Text
// past 72 characters is dropped. For example, "ab" with 126 gives 'a',126,'b',126 and then 70
// blank cells in 126.
std::string cells(const std::string& text, std::uint8_t attr) {
    std::string out;
    for (int i = 0; i < 72; ++i) {
        out += i < static_cast<int>(text.size()) ? text[i] : ' ';
        out += static_cast<char>(attr);
    }
    return out;
}

namespace {}  // namespace

std::vector<long> write_help_dat(const std::string& path, const std::vector<TopicSpec>& topics,
                                 std::uint8_t def_attr, const std::vector<std::string>& preamble) {
    const int n = static_cast<int>(topics.size());
    // The count list is 4(n+2) characters cut into 76-character records of 19 fields each, so it
    // never needs more than this many records. For n=3 that is 20 characters and 5/19+1 = 1
    // record.
    const long st_rec = (n + 2) / 19 + 1;
    std::vector<long> heading;
    // Records are numbered from 1: the list records, then n index lines, then the preamble, then
    // the first heading. With n=2, st_rec 1 and no preamble, the first heading is at record 4.
    long rec = st_rec + n + static_cast<long>(preamble.size()) + 1;
    for (const TopicSpec& t : topics) {
        heading.push_back(rec);
        // A topic takes its heading record plus one record per body line. With 3 lines each, the
        // headings for n=2 fall at 4 and 8.
        rec += 1 + static_cast<long>(t.lines.size());
    }
    // One past the last body line (12 in the example above); the last topic's end field uses it.
    const long after_last = rec;

    std::vector<std::string> texts;
    // The topic count twice, then for each topic the record where the next one starts, each in a
    // 4-character field.
    std::string list = STR(n, 4) + STR(n, 4);
    for (int k = 0; k < n; ++k) list += STR(k + 1 < n ? heading[k + 1] : after_last, 4);
    texts.push_back(list.substr(0, std::min<std::size_t>(76, list.size())));
    for (std::size_t pos = 76; pos < list.size(); pos += 76) texts.push_back(list.substr(pos, 76));
    // Only ever pads, because the list never fills more than st_rec records. The padding is empty
    // strings, which become records left blank.
    texts.resize(st_rec);
    for (int k = 0; k < n; ++k) {
        std::string keys = topics[k].keys;
        // Blank keys give npos, and npos+1 wraps to 0, so every character is erased.
        keys.erase(keys.find_last_not_of(' ') + 1);
        // The index line holds the name in 35 columns, then the heading record (4), the topic
        // number (3), the body line count (4) and the trimmed keys.
        texts.push_back(padded(topics[k].name, 35) + STR(heading[k], 4) + STR(k + 1, 3) +
                        STR(static_cast<long>(topics[k].lines.size()), 4) + keys);
    }
    for (const std::string& p : preamble) texts.push_back(p);
    for (const TopicSpec& t : topics) {
        texts.push_back(cells("#$$" + padded(t.name, 35) + t.keys, def_attr));
        for (const std::string& line : t.lines) texts.push_back(cells(line, def_attr));
    }

    WorkAreas wa;
    // Records are appended in texts order, so a string's position in texts is its record number
    // minus one.
    wa.create(path, {{"TEXT", 'C', 144, 0}, {"PRINTCODES", 'C', 6, 0}});
    Table& table = wa.current();
    for (const std::string& t : texts) {
        table.APPEND_BLANK();
        table.REPLACE("TEXT", t);
    }
    wa.close_all();
    return heading;
}

std::vector<TopicSpec> numbered_topics(int n, int lines) {
    std::vector<TopicSpec> out;
    for (int i = 1; i <= n; ++i) {
        // The trailing ';' is part of each key string.
        TopicSpec t{"Topic " + std::to_string(i), "k" + std::to_string(i) + ";", {}};
        for (int l = 1; l <= lines; ++l)
            t.lines.push_back("Line " + std::to_string(l) + " of topic " + std::to_string(i));
        out.push_back(t);
    }
    return out;
}

// rec counts from 1, as the numbers returned by write_help_dat do. The change applies to a
// database already written.
void set_text(const std::string& path, long rec, const std::string& bytes) {
    WorkAreas wa;
    wa.USE(path);
    wa.current().GOTO(rec);
    wa.current().REPLACE("TEXT", bytes);
    wa.close_all();
}

void paint_caller_screen(Console& con) {
    Screen& s = con.screen();
    // The first Cell byte runs through all 256 values (row by row, 80-cell rows give 2000 cells),
    // and 0 is among them. The second follows a different pattern, so the two bytes rarely match.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            s.at(r, c) = Cell{static_cast<std::uint8_t>((r * kCols + c) % 256),
                              static_cast<std::uint8_t>((r * 7 + c * 3) % 256)};
    con.set_cursor_pos(12, 34);
}

ViewerTest::ViewerTest() {
    // Applies to every ViewerTest before its body runs.
    rt.settings.EXPLODE = false;
}

void ViewerTest::load(const std::vector<TopicSpec>& topics) {
    write_help_dat("HELP.DAT", topics);
    LDHELPMU(rt, false);
}

void ViewerTest::press_f1(const std::vector<int>& keys) {
    // The screen is painted before caller copies it, so caller holds the painted state.
    paint_caller_screen(con);
    caller = con.screen();
    // The binding has to exist before the queued F1 is read, or F1 would not start help.
    bind_help_key(rt);
    backend.keys({key::kF1});
    backend.keys(keys);
    backend.keys({'x'});
    // Frames drawn while the fixture was being set up are dropped, so index 0 is the host's wait.
    backend.frames.clear();
    // The host only sees 'x' once help has returned having read exactly the scripted keys. If help
    // took fewer or more keys, the assertion fails.
    ASSERT_EQ(con.wait_key(), 'x');
}

// The first present is the host's wait that read F1, the last its wait for
// "x"; those between are help's.
const Screen& ViewerTest::shot(std::size_t i) const {
    // at() throws when i is past help's last frame.
    return backend.frames.at(i + 1);
}

std::size_t ViewerTest::shot_count() const {
    // Returns 0 when fewer than two frames were presented, rather than letting size_t wrap.
    return backend.frames.size() < 2 ? 0 : backend.frames.size() - 2;
}

std::string text_at(const Screen& s, int row, int col, int len) {
    return s.text(row, col, len);
}

std::string trimmed_row(const Screen& s, int row, int col) {
    std::string t = s.text(row, col, kCols - col);
    // An all-blank row gives npos+1 = 0 and so an empty string.
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

}  // namespace tipsmith::testing
