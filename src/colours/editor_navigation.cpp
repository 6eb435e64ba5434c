// Getting about a long help text in the colour editor: Alt-T to a topic
// chosen from the topic list, "/" to the next line holding a text.
#include <algorithm>
#include <cctype>
#include <string>

#include "colours/colour_editor.h"
#include "colours/editor_colours.h"
#include "help_database/cell_ops.h"
#include "help_database/index_record.h"
#include "platform/console/field_editor.h"
#include "platform/console/keys.h"
#include "viewer/topic_menu.h"

namespace tipsmith {
namespace {

using namespace editor_colours;

constexpr int kFindWidth = 40;
constexpr int kMessageRow = 0;
// The read of the text: the field in black on white.
constexpr ColourPair kFindField{"W+/B,N/W,,,W+/B", "W/N,N/W,,,W/N"};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trimmed(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

// The heading record of topic `topic` (from 1) as its entry in HELP.DAT
// gives it now (an import moves headings), or 0 when that is no help line.
long ColourEditor::topic_heading(int topic) {
    lines.go(rt_.index.ST_REC + topic);
    const long heading = read_topic_entry(lines.stored_text()).heading;
    return heading >= FIRST_REC && heading <= lines.last() ? heading : 0;
}

void ColourEditor::go_to_topic() {
    const int topics = std::min<int>(rt_.index.NO_TOPICS, static_cast<int>(rt_.index.TOPIC.size()));
    const long working = shown.empty() ? FIRST_REC : shown.front();
    if (topics < 1 || !lines.open()) {
        note("No topics to go to", true);
        return;
    }
    int start = 1;
    for (int k = 1; k <= topics; ++k) {
        const long h = topic_heading(k);
        if (h != 0 && h <= working) start = k;
    }
    lines.go(AT_TOP || shown.empty() ? working : shown.back());
    const int chosen = pick_topic(rt_, start);
    if (chosen < 1) return;
    const long heading = topic_heading(chosen);
    if (heading == 0) {
        lines.go(AT_TOP || shown.empty() ? working : shown.back());
        note("The index does not say where topic " + std::to_string(chosen) + " begins", true);
        return;
    }
    show_from(heading);
}

// "/": the text is asked for on the message line, starting with the last
// one looked for, so that "/" Enter finds the next line again.
void ColourEditor::find_text() {
    Console& con = rt_.con;
    if (shown.empty()) {
        note("No help lines to search", true);
        return;
    }
    std::string text = find_text_;
    text.resize(kFindWidth, ' ');
    show_message("Find:");
    {
        const std::string colours = con.SETCOLOR(kFindField.pick(rt_));
        const bool cursor = con.cursor_setting();
        con.set_cursor_setting(true);
        READ(con, {{kMessageRow, 6, &text, "FIND"}}, "EDITHELP");
        con.set_cursor_setting(cursor);
        con.SETCOLOR(colours);
    }
    show_message("");
    const long working = shown.front();
    lines.go(AT_TOP ? working : shown.back());
    if (con.LASTKEY() == key::kEsc) return;
    const std::string wanted = trimmed(text);
    if (wanted.empty()) {
        note("Nothing to find: type the text to look for", true);
        return;
    }
    find_text_ = wanted;
    const std::string needle = lower(wanted);

    // From the line after the working line to the end, then from the first
    // help line round to the working line itself.
    const long last = lines.last();
    const long span = last - FIRST_REC + 1;
    for (long step = 1; step <= span; ++step) {
        long rec = working + step;
        const bool wrapped = rec > last;
        if (wrapped) rec -= span;
        lines.go(rec);
        if (lines.at_end() ||
            lower(characters(lines.cells(rt_.display.DEF_ATTR))).find(needle) == std::string::npos)
            continue;
        show_from(rec);
        if (wrapped) {
            con.TONE(300, 1);
            note("Found in line " + std::to_string(rec - FIRST_REC + 1) +
                     ", searching on from the first line",
                 false);
        } else {
            note("Found in line " + std::to_string(rec - FIRST_REC + 1), false);
        }
        return;
    }
    lines.go(AT_TOP ? working : shown.back());
    note("\"" + wanted + "\" is in no help line", true);
}

}  // namespace tipsmith
