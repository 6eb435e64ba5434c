// SHOWHELP: one topic at a time in the help window, scrolled line by line;
// PgUp and PgDn move between topics, Esc and Alt-F1 hand back to GETHELPMU.
// Beyond those keys, which keep their meaning: Tab and Shift-Tab select a
// See-also link in view, Enter follows it, Backspace goes back to the view
// seen before; "/" searches every topic, "n" and "N" go to the next and the
// previous hit.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "cells/screen_primitives.h"
#include "help_database/cell_ops.h"
#include "help_database/heading_rule.h"
#include "platform/console/keys.h"
#include "platform/console/mouse_event.h"
#include "platform/tables/number_text.h"
#include "screen_kit/frames.h"
#include "screen_kit/screen_keys.h"
#include "screen_kit/window_effects.h"
#include "viewer/grab.h"
#include "viewer/help_viewer.h"
#include "viewer/page_links.h"
#include "viewer/search_line.h"

namespace tipsmith {
namespace {

constexpr int kTextLeft = 4;
constexpr int kTextCells = 72;
constexpr int kFirstRow = 6;
constexpr int kLastRow = 17;
// The title on row 4 shows columns 4 to 37 of the heading line.
constexpr int kTitleFirst = 3;
constexpr int kTitleEnd = 37;
constexpr int kLegendCells = 72;  // rows 19 and 20 from column 5

std::string quoted(const SearchText& text) {
    return "'" + text.shown() + "'";
}

std::string clipped(std::string text) {
    if (text.size() > static_cast<std::size_t>(kLegendCells)) text.resize(kLegendCells);
    return text;
}
constexpr int kWheelLines = 3;

}  // namespace

class HelpViewer::PageDisplay {
  public:
    // The page display has one mode; its keys are named on rows 19 and 20,
    // not by function-key legends.
    enum class Mode { kPage };

    explicit PageDisplay(HelpViewer& v)
        : v_(v), con_(v.rt.con), arrival_(std::exchange(v.arrival_, {})), keys_(key_table()) {}
    PageDisplay(const PageDisplay&) = delete;
    PageDisplay& operator=(const PageDisplay&) = delete;

    std::string run() {
        open_window();
        for (;;) {
            if (page_changed() || redraw_) {
                draw_page();
                arrive();
            }
            if (!search_shown_) legend();
            read_keys();
            if (closing_) {
                v_.left_ = visit();
                return "";
            }
            if (page_changed() || redraw_) con_.clear_rect(kFirstRow, 3, kLastRow, 75);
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
    void draw_line(int row, int line) {
        const std::string_view cells = v_.text();
        links_.add_line(line, cells.substr(0, 2 * kTextCells), v_.rt.index.TOPIC);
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
        links_.clear();
        hit_mark_.reset();
        link_mark_.reset();
        redraw_ = false;
        // A view seen before, or a search hit further down, opens with its
        // line on top as Down left it; a line that is gone opens the top.
        TOP_LINE = 1;
        if (arrival_.top_line > 1) {
            v_.go(v_.PG_START + arrival_.top_line);
            if (!v_.at_end() && !v_.is_heading(v_.text()))
                TOP_LINE = arrival_.top_line;
            else
                v_.go(v_.PG_START + 1);
        }
        END_LINE = TOP_LINE - 1;
        con_.SETCOLOR(v_.HELP_CONT);
        int row = 5;
        while (row < kLastRow && !v_.at_end()) {
            const std::string_view t = v_.text();
            // Only a heading stops Down; any "#" line ends the first drawing.
            if (TOP_LINE == 1 ? begins_with_hash(t) : v_.is_heading(t)) break;
            draw_line(++row, END_LINE + 1);
            ++END_LINE;
            v_.skip();
        }
        scroll_bar();
        KEEP_PAGE = v_.PG;
        kept_entry_ = v_.THISPAGE;
    }

    // What the way in asked for, once the page is drawn: a link selected
    // again, the search hit marked with its counts.
    void arrive() {
        if (arrival_.link) {
            if (auto i = links_.find(arrival_.link->first, arrival_.link->second)) select_link(*i);
        }
        if (arrival_.show_hit) show_hit(arrival_.wrapped);
        arrival_ = {};
    }

    TopicVisit visit() const {
        TopicVisit at{v_.THISPAGE, TOP_LINE, std::nullopt};
        if (const PageLink* l = links_.selected()) at.link = std::pair{l->line, l->item};
        return at;
    }

    // Another topic, or the same one at another place: the view left is
    // kept for Backspace unless the reader is going back.
    void open(long entry, HelpViewer::Arrival how, bool keep_view) {
        if (keep_view) v_.history_.push_back(visit());
        v_.take_entry(entry);
        arrival_ = how;
        redraw_ = true;
        leaves_loop_ = true;
    }

    // Marks: cells shown in the menu bar's colour, kept as they were so
    // that they go back. Line 0 is the title.
    struct Mark {
        int line;
        int col;
        std::string cells;
    };
    bool in_view(int line) const { return line == 0 || (line >= TOP_LINE && line <= END_LINE); }
    int row_of(int line) const { return line == 0 ? 4 : kFirstRow + line - TOP_LINE; }

    void mark(std::optional<Mark>& m, int line, int col, int len) {
        if (len <= 0 || !in_view(line)) return;
        const int row = row_of(line);
        m = Mark{line, col, con_.SAVESCREEN(row, col, row, col + len - 1)};
        con_.recolour(row, col, row, col + len - 1, v_.bar_attr());
    }

    void unmark(std::optional<Mark>& m) {
        if (m && in_view(m->line)) {
            const int row = row_of(m->line);
            con_.RESTSCREEN(row, m->col, row, m->col + static_cast<int>(m->cells.size() / 2) - 1,
                            m->cells);
        }
        m.reset();
    }

    // After a scroll: marks and the selection of lines gone from view go.
    void forget_hidden() {
        links_.keep_lines(TOP_LINE, END_LINE);
        if (hit_mark_ && !in_view(hit_mark_->line)) hit_mark_.reset();
        if (link_mark_ && !in_view(link_mark_->line)) link_mark_.reset();
    }

    void select_link(std::size_t i) {
        unmark(link_mark_);
        links_.select(i);
        if (const PageLink* l = links_.selected())
            mark(link_mark_, l->line, kTextLeft + l->column, l->length);
    }

    // The link in view that covers this screen column of a line.
    std::optional<std::size_t> link_at(int line, int col) const {
        const std::vector<PageLink>& links = links_.in_view();
        for (std::size_t i = 0; i < links.size(); ++i) {
            const PageLink& l = links[i];
            if (l.line == line && col >= kTextLeft + l.column &&
                col < kTextLeft + l.column + l.length)
                return i;
        }
        return std::nullopt;
    }

    void next_link(bool forward) {
        unmark(link_mark_);
        if (forward ? links_.select_next() : links_.select_previous()) {
            const PageLink* l = links_.selected();
            mark(link_mark_, l->line, kTextLeft + l->column, l->length);
        }
    }

    void follow_link() {
        const PageLink* l = links_.selected();
        if (l != nullptr && v_.is_entry(v_.rt.index.ST_REC + l->topic))
            open(v_.rt.index.ST_REC + l->topic, {}, true);
    }

    void back() {
        // With nothing seen before, Backspace is a key like any other.
        if (v_.history_.empty()) return;
        const TopicVisit was = v_.history_.back();
        v_.history_.pop_back();
        open(was.entry, {was.top_line, was.link, false, false}, false);
    }

    // The legend rows while a search speaks: its counts or its notice,
    // until a key other than n or N.
    void search_legend(std::string_view row19, std::string_view row20) {
        con_.SETCOLOR(v_.INDEX_BORD);
        con_.clear_rect(19, 3, 20, 76);
        con_.say(19, 5, clipped(std::string(row19)));
        con_.say(20, 5, clipped(std::string(row20)));
        con_.SETCOLOR(v_.HELP_CONT);
        search_shown_ = true;
    }

    void end_search_display() {
        if (!search_shown_) return;
        unmark(hit_mark_);
        search_shown_ = false;
        legend();
    }

    // The hit hits_[hit_] in the topic shown and in view: marked, counted.
    void show_hit(bool wrapped) {
        const SearchHit& h = v_.hits_[v_.hit_];
        const int len = static_cast<int>(v_.search_text_.bytes.size());
        unmark(hit_mark_);
        if (h.line == 0) {
            const int first = std::max(h.column, kTitleFirst);
            const int end = std::min(h.column + len, kTitleEnd);
            mark(hit_mark_, 0, kTextLeft + first - kTitleFirst, end - first);
        } else {
            mark(hit_mark_, h.line, kTextLeft + h.column, len);
        }
        const std::string counts = quoted(v_.search_text_) + ": " + std::to_string(v_.hit_ + 1) +
                                   " of " + std::to_string(v_.hits_.size()) + ", in " +
                                   std::to_string(topics_hit(v_.hits_)) + " topic" +
                                   (topics_hit(v_.hits_) == 1 ? "" : "s");
        if (wrapped) con_.TONE(200, 2);
        search_legend(counts, !wrapped
                                  ? "<n> next hit, <N> previous, any other key ends the search."
                              : forward_ ? "Past the last hit: on from the first topic again."
                                         : "Past the first hit: on from the last topic again.");
    }

    // Goes to hits_[i]: marked where it stands when its line is in view,
    // else its topic opens with the line in view.
    void go_to_hit(std::size_t i, bool wrapped) {
        v_.hit_ = i;
        const SearchHit& h = v_.hits_[i];
        const long entry = v_.rt.index.ST_REC + h.topic;
        if (entry == v_.THISPAGE && in_view(h.line)) return show_hit(wrapped);
        unmark(hit_mark_);
        open(entry, {HelpViewer::top_line_for(h.line), std::nullopt, true, wrapped}, true);
    }

    void next_hit(bool forward) {
        if (v_.hits_.empty()) return;
        forward_ = forward;
        const std::size_t n = v_.hits_.size();
        const bool wrapped = forward ? v_.hit_ + 1 >= n : v_.hit_ == 0;
        go_to_hit(forward ? (v_.hit_ + 1) % n : (v_.hit_ + n - 1) % n, wrapped);
    }

    // "/": the search line on the legend rows; Enter searches every topic
    // from the line on top onward.
    void search() {
        unmark(hit_mark_);
        con_.SETCOLOR(v_.INDEX_BORD);
        con_.clear_rect(19, 3, 20, 76);
        con_.say(20, 5, "<Enter> search every topic, <Esc> leave the search.");
        const auto text =
            read_search_line(con_, {19, 5, kLegendCells}, "Search for: ", v_.search_text_);
        con_.SETCOLOR(v_.HELP_CONT);
        search_shown_ = false;
        if (!text) return legend();
        if (v_.search(*text).empty()) {
            con_.TONE(100, 1);
            return search_legend("No topic holds " + quoted(*text),
                                 text->has_no_form()
                                     ? "A character typed (shown as ?) cannot stand in help text."
                                     : "");
        }
        const SearchHit from{static_cast<int>(v_.THISPAGE - v_.rt.index.ST_REC),
                             TOP_LINE == 1 ? 0 : TOP_LINE, 0};
        const auto at = std::lower_bound(v_.hits_.begin(), v_.hits_.end(), from);
        forward_ = true;
        if (at == v_.hits_.end()) return go_to_hit(0, true);
        go_to_hit(static_cast<std::size_t>(at - v_.hits_.begin()), false);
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

    // One line of scrolling, without the scroll bar; false at the page's end.
    bool step_up() {
        if (TOP_LINE <= 1) return false;
        v_.go(v_.PG_START + TOP_LINE - 1);
        SCROLL(con_, kFirstRow, 3, kLastRow, 75, -1);
        --TOP_LINE, --END_LINE;
        forget_hidden();
        draw_line(kFirstRow, TOP_LINE);
        return true;
    }

    bool step_down() {
        v_.go(v_.PG_START + END_LINE + 1);
        if (v_.at_end() || v_.is_heading(v_.text())) return false;
        SCROLL(con_, kFirstRow, 3, kLastRow, 75, 1);
        ++TOP_LINE, ++END_LINE;
        forget_hidden();
        draw_line(kLastRow, END_LINE);
        return true;
    }

    void line_up() {
        if (!step_up()) return beep();
        scroll_bar();
    }

    void line_down() {
        if (!step_down()) return beep();
        scroll_bar();
    }

    // The mouse scrolls as far as the page goes, without a tone: a wheel
    // spun past the end is not a mistake to be told of, and a burst of
    // notches must not queue up tones.
    void scroll_by(int lines) {
        bool moved = false;
        for (int i = 0; i < std::abs(lines); ++i) {
            if (!(lines < 0 ? step_up() : step_down())) break;
            moved = true;
        }
        if (moved) scroll_bar();
    }

    // The wheel scrolls kWheelLines a notch; a press on a link follows it,
    // one on the scroll bar's column above or below the thumb scrolls a
    // window's height that way.
    void mouse(const MouseEvent& m) {
        if (m.kind == MouseKind::kWheelUp) return scroll_by(-kWheelLines * m.notches);
        if (m.kind == MouseKind::kWheelDown) return scroll_by(kWheelLines * m.notches);
        if (m.kind != MouseKind::kPress) return;
        if (m.row >= kFirstRow && m.row <= kLastRow) {
            if (const std::optional<std::size_t> i = link_at(TOP_LINE + m.row - kFirstRow, m.col)) {
                select_link(*i);
                return follow_link();
            }
        }
        if (m.col != RIGHT + 1) return;
        const EdgeRows bar = edge_rows({TOP, BOTTOM, RIGHT, v_.PG_LEN, TOP_LINE, "", ""});
        if (m.row < bar.first || m.row > bar.last) return;
        const int window = kLastRow - kFirstRow + 1;
        if (m.row < bar.thumb_first)
            scroll_by(-window);
        else if (m.row > bar.thumb_last)
            scroll_by(window);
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
            open(v_.THISPAGE - 1, {}, true);
    }

    void page_down() {
        if (v_.PG == v_.rt.index.NO_PAGES || !v_.is_entry(v_.THISPAGE + 1))
            notice("End of help text - press <Alt-F1> to display the Help topic index",
                   "or press <Esc> to leave Help.");
        else
            open(v_.THISPAGE + 1, {}, true);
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
            {m, key::kTab, [this] { next_link(true); }},
            {m, key::kShiftTab, [this] { next_link(false); }},
            {m, key::kEnter, [this] { follow_link(); }},
            {m, key::kBackspace, [this] { back(); }},
            {m, '/', [this] { search(); }},
            {m, 'n', [this] { next_hit(true); }},
            {m, 'N', [this] { next_hit(false); }},
        });
    }

    // Returns true when the key leaves the key loop.
    bool act(int k) {
        leaves_loop_ = false;
        if (k != 'n' && k != 'N') end_search_display();
        if (const std::optional<MouseEvent> m = mouse_event(k)) {
            mouse(*m);
            return leaves_loop_;
        }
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
    bool redraw_ = false;   // the page again, even of the same topic
    HelpViewer::Arrival arrival_;
    PageLinks links_;
    std::optional<Mark> link_mark_;
    std::optional<Mark> hit_mark_;
    bool search_shown_ = false;  // the legend rows hold the search's counts or notice
    bool forward_ = true;        // the way the search went last
    ScreenKeys<Mode> keys_;
};

std::string HelpViewer::SHOWHELP() {
    ProcScope proc(rt, "SHOWHELP");
    // A topic chosen in the menu after another was shown: the one left is
    // the view to go back to.
    if (left_ && left_->entry != THISPAGE) history_.push_back(*left_);
    left_.reset();
    return PageDisplay(*this).run();
}

}  // namespace tipsmith
