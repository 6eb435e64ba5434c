// SHOWHELP: one topic at a time in the help window, scrolled line by line;
// PgUp and PgDn move between topics, Esc and Alt-F1 hand back to GETHELPMU.
#include <algorithm>

#include "cells/screen_primitives.h"
#include "help_database/cell_ops.h"
#include "help_database/heading_rule.h"
#include "platform/console/keys.h"
#include "platform/tables/number_text.h"
#include "screen_kit/frames.h"
#include "screen_kit/screen_keys.h"
#include "screen_kit/window_effects.h"
#include "viewer/grab.h"
#include "viewer/help_viewer.h"

namespace tipsmith {
namespace {

constexpr int kTextLeft = 4;
constexpr int kTextCells = 72;
constexpr int kFirstRow = 6;
constexpr int kLastRow = 17;

}  // namespace

class HelpViewer::PageDisplay {
  public:
    // The page display has one mode; its keys are named on rows 19 and 20,
    // not by function-key legends.
    enum class Mode { kPage };

    explicit PageDisplay(HelpViewer& v) : v_(v), con_(v.rt.con), keys_(key_table()) {}
    PageDisplay(const PageDisplay&) = delete;
    PageDisplay& operator=(const PageDisplay&) = delete;

    std::string run() {
        open_window();
        for (;;) {
            if (page_changed()) draw_page();
            legend();
            read_keys();
            if (closing_) return "";
            if (page_changed()) con_.clear_rect(kFirstRow, 3, kLastRow, 75);
        }
    }

  private:
    // The page is drawn again when the topic changes. The entry record is
    // compared as well as the topic number, which a damaged index may
    // repeat or leave at 0.
    bool page_changed() const { return v_.PG != KEEP_PAGE || v_.THISPAGE != kept_entry_; }

    void open_window() {
        const Settings& s = v_.rt.settings;
        TOP_LINE = END_LINE = KEEP_PAGE = 0;
        con_.SETCOLOR(v_.INDEX_BORD);
        if (s.EXPLODE)
            EXPLODEBOX(con_, 3, 2, 21, 77, frames::kDoubleBox, s.EXPL_IN, s.EXPL_DL);
        else
            con_.box(3, 2, 21, 77, frames::kDoubleBox);
        if (s.SHADOW) SHADBOX(con_, 3, 2, 21, 77);
        con_.say(4, 55, "Help Topic     of " + STR(v_.rt.index.NO_PAGES, 3));
        const std::string line(74, '\xC4');
        con_.say(5, 3, line);
        con_.say(18, 3, line);
    }

    // One line of the topic at a screen row: its own colours, or under MONO
    // its characters in the colour in force.
    void draw_line(int row) {
        const std::string_view cells = v_.text();
        if (v_.rt.settings.MONO) {
            con_.say(row, kTextLeft, characters(cells.substr(0, 2 * kTextCells)));
        } else {
            con_.RESTSCREEN(row, kTextLeft, row, kTextLeft + kTextCells - 1,
                            cells.substr(0, 2 * kTextCells));
        }
    }

    void scroll_bar() {
        EDGEDISP(con_, {TOP, BOTTOM, RIGHT, v_.PG_LEN, TOP_LINE, v_.INDEX_BORD, v_.HELP_CONT});
    }

    void draw_page() {
        const std::string_view heading = v_.text();
        if (v_.is_heading(heading)) {
            con_.SETCOLOR(v_.HELP_HEAD);
            con_.say(4, 4, characters(heading.substr(6, 2 * 34)));
        }
        con_.SETCOLOR(v_.INDEX_BORD);
        con_.say(4, 66, STR(v_.PG, 3));
        v_.skip();
        TOP_LINE = 1;
        END_LINE = 0;
        con_.SETCOLOR(v_.HELP_CONT);
        int row = 5;
        while (row < kLastRow && !v_.at_end()) {
            const std::string_view t = v_.text();
            // Only a heading stops Down; any "#" line ends the first drawing.
            if (begins_with_hash(t)) break;
            draw_line(++row);
            ++END_LINE;
            v_.skip();
        }
        scroll_bar();
        KEEP_PAGE = v_.PG;
        kept_entry_ = v_.THISPAGE;
    }

    void legend() {
        con_.SETCOLOR(v_.INDEX_BORD);
        con_.clear_rect(19, 3, 20, 76);
        if (v_.PG_LEN > BOTTOM - TOP - 4)
            con_.say(19, 12,
                     "Use <\x19> or <\x18> to display "
                     "the rest of the current Topic,");
        con_.say(20, 5,
                 "<PgDn> next Topic, <PgUp> previous, <Alt-F1> "
                 "Index, <Esc> to exit Help.");
    }

    void beep() {
        con_.TONE(100, 1);
        con_.clear_typeahead();
    }

    void line_up() {
        if (TOP_LINE <= 1) return beep();
        v_.go(v_.PG_START + TOP_LINE - 1);
        SCROLL(con_, kFirstRow, 3, kLastRow, 75, -1);
        draw_line(kFirstRow);
        --TOP_LINE, --END_LINE;
        scroll_bar();
    }

    void line_down() {
        v_.go(v_.PG_START + END_LINE + 1);
        if (v_.at_end() || v_.is_heading(v_.text())) return beep();
        SCROLL(con_, kFirstRow, 3, kLastRow, 75, 1);
        draw_line(kLastRow);
        ++TOP_LINE, ++END_LINE;
        scroll_bar();
    }

    // The start and end notices stay HELP_WAIT seconds or until a key.
    void notice(std::string_view row19, std::string_view row20) {
        con_.SETCOLOR(v_.INDEX_BORD);
        con_.clear_rect(19, 3, 20, 76);
        con_.say(19, 5, row19);
        con_.say(20, 23, row20);
        con_.SETCOLOR(v_.HELP_CONT);
        con_.TONE(200, 2);
        con_.INKEY(v_.HELP_WAIT);
        v_.go(v_.PG_START);
    }

    // Paging keeps to the topic entries of the index, however the numbers
    // stored in them read.
    void page_up() {
        if (v_.PG <= 1 || !v_.is_entry(v_.THISPAGE - 1))
            notice("Start of help text - press <Alt-F1> to display the Help topic index",
                   "or press <Esc> to leave Help.");
        else
            v_.take_entry(v_.THISPAGE - 1);
    }

    void page_down() {
        if (v_.PG == v_.rt.index.NO_PAGES || !v_.is_entry(v_.THISPAGE + 1))
            notice("End of help text - press <Alt-F1> to display the Help topic index",
                   "or press <Esc> to leave Help.");
        else
            v_.take_entry(v_.THISPAGE + 1);
    }

    void close() { closing_ = true; }

    // Up, Down and Alt-0 stay in the key loop; the others leave it, to draw
    // another topic or to hand back to GETHELPMU.
    ScreenKeys<Mode> key_table() {
        const Mode m = Mode::kPage;
        auto leaving = [this](void (PageDisplay::*f)()) {
            return [this, f] {
                (this->*f)();
                leaves_loop_ = true;
            };
        };
        return ScreenKeys<Mode>({
            {m, key::kUp, [this] { line_up(); }},
            {m, key::kDown, [this] { line_down(); }},
            {m, key::kPgUp, leaving(&PageDisplay::page_up)},
            {m, key::kPgDn, leaving(&PageDisplay::page_down)},
            {m, key::kAlt0, [this] { run_capture(v_.rt); }},
            {m, key::kEsc, leaving(&PageDisplay::close)},
            {m, key::kAltF1, leaving(&PageDisplay::close)},
        });
    }

    // Returns true when the key leaves the key loop.
    bool act(int k) {
        leaves_loop_ = false;
        keys_.act(Mode::kPage, k);
        return leaves_loop_;
    }

    void read_keys() {
        do {
            MVMNT = con_.INKEY(0);
        } while (!act(MVMNT));
    }

    HelpViewer& v_;
    Console& con_;
    const int TOP = 4, BOTTOM = 20, RIGHT = 76;  // the page window; its left edge is column 3
    int TOP_LINE = 0;
    int END_LINE = 0;
    int KEEP_PAGE = 0;
    int MVMNT = 0;
    long kept_entry_ = -1;
    bool leaves_loop_ = false;
    bool closing_ = false;  // Esc or Alt-F1: back to GETHELPMU
    ScreenKeys<Mode> keys_;
};

std::string HelpViewer::SHOWHELP() {
    ProcScope proc(rt, "SHOWHELP");
    return PageDisplay(*this).run();
}

}  // namespace tipsmith
