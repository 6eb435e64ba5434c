/*
 * Runs the help viewer over the help table, one record at a time. run() takes over the F1 binding,
 * the selected work area and the screen, then opens the help table in a free area or in place of
 * the caller's own HELP table. It loops choosing a topic from the caller's context, the edited
 * record or the topic menu, and shows it until Esc. give_back() undoes all of this on every way
 * out of run(). go() and skip() count each record move in records_read_.
 */
#include "viewer/help_viewer.h"

#include <algorithm>

#include "help_database/heading_rule.h"
#include "help_database/index_record.h"
#include "platform/console/colour_spec.h"
#include "platform/console/keys.h"
#include "platform/tables/work_areas.h"
#include "viewer/topic_index.h"

namespace tipsmith {

HelpViewer::HelpViewer(Runtime& rt_, const HelpColours& c, double help_wait, bool help_demo)
    : rt(rt_),
      INDEX_BORD(c.INDEX_BORD),
      INDEX_HEAD(c.INDEX_HEAD),
      INDEX_CONT(c.INDEX_CONT),
      HELP_HEAD(c.HELP_HEAD),
      HELP_CONT(c.HELP_CONT),
      HELP_BGND(c.HELP_BGND),
      HELP_WAIT(help_wait),
      HELP_DEMO(help_demo) {}

void HelpViewer::go(long rec) {
    ++records_read_;
    help_->GOTO(rec);
}

void HelpViewer::skip() {
    ++records_read_;
    help_->SKIP(1);
}

std::string_view HelpViewer::text() const {
    if (help_->eof()) return {};
    return fields_.current(*help_).text;
}

bool HelpViewer::at_end() const {
    return help_->eof();
}

long HelpViewer::recno() const {
    return help_->RECNO();
}

long HelpViewer::last_record() const {
    return help_->LASTREC();
}

// A record is a topic entry only when it lies within the index's NO_TOPICS records after ST_REC
// and also within the file (1 to LASTREC), so a damaged index never sends a GOTO past the table.
bool HelpViewer::is_entry(long rec) const {
    const TopicIndex& ix = rt.index;
    return rec > ix.ST_REC && rec <= static_cast<long>(ix.ST_REC) + ix.NO_TOPICS && rec >= 1 &&
           rec <= last_record();
}

std::uint8_t HelpViewer::bar_attr() const {
    // Monochrome takes the fixed reverse attribute; otherwise the bar is the enhanced colour of
    // INDEX_CONT.
    if (rt.settings.MONO) return 0x70;
    return apply_colour_spec(ColourSet{}, INDEX_CONT).enhanced();
}

std::vector<SearchHit> HelpViewer::search(const SearchText& text) {
    search_text_ = text;
    hits_ = find_hits(*help_, rt.index, rt.display.HEAD_TAG, text);
    hit_ = 0;
    return hits_;
}

bool HelpViewer::is_heading(std::string_view t) const {
    return tipsmith::is_heading(t, rt.display.HEAD_TAG);
}

// Reads the entry's number, length and heading record into the page state, then leaves the table
// on the heading record, where the page display starts.
void HelpViewer::take_entry(long rec) {
    go(rec);
    const TopicEntry e = read_topic_entry(text());
    PG = e.number;
    THISPAGE = rec;
    PG_LEN = e.length;
    PG_START = e.heading;
    rt.help_shown.topic = topic_name(text());
    go(PG_START);
}

// The first topic entry that contains HLP_VAR; 0 for none or an empty key.
int HelpViewer::context_topic() {
    const std::string& key = rt.HLP_VAR;
    if (key.empty()) return 0;
    const long ST_REC = rt.index.ST_REC;
    // Searches the entries in index order as plain bytes, so the lowest-numbered entry holding the
    // key wins.
    for (long rec = std::max(ST_REC + 1, 1L); is_entry(rec); ++rec) {
        go(rec);
        if (text().find(key) != std::string_view::npos) return static_cast<int>(rec - ST_REC);
    }
    return 0;
}

// The last topic whose heading line is not after the line being edited.
int HelpViewer::editor_topic() {
    // Walks the entries while their heading is at or before SAVE_REC. With headings 10, 40 and 90
    // and SAVE_REC 50, the walk stops at the third entry and returns 2; a first heading after
    // SAVE_REC gives 0, which ends run().
    const long ST_REC = rt.index.ST_REC;
    long rec = ST_REC + 1;
    while (is_entry(rec)) {
        go(rec);
        if (read_topic_entry(text()).heading > SAVE_REC) break;
        ++rec;
    }
    return static_cast<int>(std::max(rec - 1 - ST_REC, 0L));
}

void HelpViewer::give_back() {
    Console& con = rt.con;
    WorkAreas& areas = rt.areas;
    if (screen_taken_) con.RESTSCREEN(0, 0, kRows - 1, kCols - 1, HELP_SCRN);
    // Only a table that help opened itself is closed. The caller's HELP table was closed in run()
    // and reopened by USEHELP, so it stays open.
    if (HELP_AREA == 0 && help_ != nullptr) {
        try {
            areas.close();
        } catch (const SystemError&) {
            // Help never writes; a close that fails loses nothing.
        }
    }
    // Reselects the caller's area after the close, so the close acts on the help table and not the
    // caller's table.
    if (KP_SELECT > 0) areas.select(KP_SELECT);
    con.SET_KEY(key::kF1, kept_f1_);
}

void HelpViewer::run() {
    Console& con = rt.con;
    WorkAreas& areas = rt.areas;
    kept_f1_ = con.bound(key::kF1);
    // Clears F1 while help runs so that the key cannot enter help again.
    con.SET_KEY(key::kF1, {});
    KP_SELECT = areas.SELECT();
    // Restores F1, the work area and the screen on every exit, including an early return after a
    // failed USEHELP. In that case screen_taken_ is still false and the screen is left alone.
    struct GiveBack {
        HelpViewer& v;
        ~GiveBack() { v.give_back(); }
    } give_back_on_exit{*this};

    // A caller's own HELP table (the colour editor's) is opened again as it
    // was, since it stays open for the caller after help.
    OpenMode mode = OpenMode::ReadOnly;
    // Remembers the caller's record for editor_topic and reopens the table in its own mode:
    // exclusive unless it was read-only.
    if (const int area = areas.SELECT("HELP")) {
        HELP_AREA = area;
        areas.select(area);
        SAVE_REC = areas.current().RECNO();
        if (!areas.current().read_only()) mode = OpenMode::Exclusive;
        areas.close();
    } else {
        HELP_AREA = 0;
        areas.select_free();
    }
    rt.help_shown = {};
    if (!USEHELP(rt, HELP_DEMO, mode)) return;
    rt.help_shown.opened = true;
    help_ = &areas.current();
    fields_ = HelpFields(*help_);

    // Cells go back as saved, so a character or attribute 0 on the caller's
    // screen survives; the toning down recolours in place for the same reason.
    HELP_SCRN = con.SAVESCREEN(0, 0, kRows - 1, kCols - 1);
    screen_taken_ = true;
    // The wheel and clicks while help is shown; the host's terminal as it was after.
    MouseScope mouse(con, rt.settings.MOUSE);
    con.recolour(0, 0, kRows - 1, kCols - 1, static_cast<std::uint8_t>(HELP_BGND));
    CHOICE = 0;
    SHOW_TOPIC = false;

    // Each pass reads the key that ended the last page. Alt-F1 forces the topic menu, and Esc
    // after the menu cancels the choice.
    for (;;) {
        THISKEY = con.LASTKEY();
        if (THISKEY == key::kEsc) break;
        if (THISKEY == key::kAltF1) {
            SHOW_TOPIC = true;
        } else if (HELP_AREA == 0) {
            CHOICE = context_topic();
            rt.help_shown.context_held = CHOICE != 0;
            if (CHOICE == 0) SHOW_TOPIC = true;
        } else {
            CHOICE = editor_topic();
        }
        if (SHOW_TOPIC) CHOICE = topic_menu();
        if (con.LASTKEY() == key::kEsc) CHOICE = 0;
        if (CHOICE <= 0) break;
        take_entry(CHOICE + rt.index.ST_REC);
        SHOWHELP();
    }
}

void GETHELPMU(Runtime& rt, const std::string& INDEX_BORD, const std::string& INDEX_HEAD,
               const std::string& INDEX_CONT, const std::string& HELP_HEAD,
               const std::string& HELP_CONT, int HELP_BGND, double HELP_WAIT, bool HELP_DEMO) {
    ProcScope proc(rt, "GETHELPMU");
    HelpViewer viewer(rt, {INDEX_BORD, INDEX_HEAD, INDEX_CONT, HELP_HEAD, HELP_CONT, HELP_BGND},
                      HELP_WAIT, HELP_DEMO);
    viewer.run();
}

}  // namespace tipsmith
