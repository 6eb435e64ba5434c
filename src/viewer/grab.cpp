/*
 * Captures the whole screen or a framed part of it into the capture table. GRABSCREEN asks which
 * one through G_AS, lets G_DI frame a part, and hands the rectangle to G_WF, which reads a
 * description and stores the capture. GrabFrame draws its four edges over the screen and keeps the
 * real cells under each full edge row and column, so moving an edge restores them. The key line is
 * shown only while a key is awaited. That way neither it nor the frame's own cells reach a stored
 * image, since G_WF saves the enclosed area only.
 */
#include "viewer/grab.h"

#include <algorithm>
#include <vector>

#include "platform/console/colour_spec.h"
#include "platform/console/console.h"
#include "platform/console/field_editor.h"
#include "platform/console/keys.h"
#include "platform/console/light_bar_menu.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/frames.h"
#include "screen_kit/saved_rect.h"
#include "screen_kit/screen_keys.h"
#include "screen_kit/window_effects.h"
#include "viewer/capture_table.h"

namespace tipsmith {
namespace {

constexpr int kLastRow = kRows - 1;
constexpr int kLastCol = kCols - 1;

constexpr ColourPair kChoiceColours{"W+/R,W+/B,,,W+/R", "W/N,N/W,,,W/N"};
constexpr ColourPair kFrameColour{"W/N", "W/N"};
constexpr ColourPair kDescriptionColours{"GR+/B,W+/R,,,W+/BG", "W/N,N/W,,,W/N"};
constexpr ColourPair kKeyLineColour{"W+/R", "N/W"};
// The columns of a help line: a wider capture loses the rest.
constexpr int kHelpLineCols = 72;

bool on_row(int r) {
    return r >= 0 && r <= kLastRow;
}
bool on_col(int c) {
    return c >= 0 && c <= kLastCol;
}

std::string trimmed(std::string s) {
    // On an all-blank string find_last_not_of gives npos, and npos + 1 is 0, so everything is
    // erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The frame's keys on one row inside it, and its width when a help line
// cannot take it all. The line is put back before every key, so that the
// edges keep the screen's own cells and a capture never holds it.
class KeyLine {
  public:
    KeyLine(Console& con, std::uint8_t attr) : con_(con), attr_(attr) {}
    ~KeyLine() { hide(); }

    void show(const GrabFrame& f) {
        // Hidden first, so the saved cells are the screen's own.
        hide();
        if (!f.encloses()) return;
        const int top = f.inner_top(), bottom = f.inner_bottom();
        // Row 12 if it lies inside the frame, else the top inner row.
        row_ = top <= kMiddle && kMiddle <= bottom ? kMiddle : top;
        left_ = f.inner_left();
        const int width = f.inner_right() - left_ + 1;
        // A frame with 76 inner columns gets " 76 columns: only 72 fit a help line. ..." instead
        // of the key list.
        std::string text = width > kHelpLineCols
                               ? " " + std::to_string(width) + " columns: only " +
                                     std::to_string(kHelpLineCols) +
                                     " fit a help line.  Arrows narrow, <Enter> stores "
                               : " Arrows narrow, 8 4 6 2 widen, <Enter> stores, <Esc> cancels ";
        // The text is cut to the inner width so it never covers the right edge.
        text.resize(std::min<std::size_t>(text.size(), static_cast<std::size_t>(width)));
        right_ = left_ + static_cast<int>(text.size()) - 1;
        saved_ = con_.SAVESCREEN(row_, left_, row_, right_);
        con_.say(row_, left_, text, attr_);
    }
    void hide() {
        if (row_ < 0) return;
        con_.RESTSCREEN(row_, left_, row_, right_, saved_);
        row_ = -1;
    }

  private:
    static constexpr int kMiddle = 12;
    Console& con_;
    std::uint8_t attr_;
    int row_ = -1, left_ = 0, right_ = 0;
    std::string saved_;
};

}  // namespace

GrabFrame::GrabFrame(Console& con) : con_(con), keys_(key_table()) {
    // The saves are taken before drawing. A saved column holds 25 cells at row x 2 bytes, and a
    // saved row 80 cells at column x 2.
    L_S = con_.SAVESCREEN(0, L, kLastRow, L);
    R_S = con_.SAVESCREEN(0, R, kLastRow, R);
    T_S = con_.SAVESCREEN(T, 0, T, kLastCol);
    B_S = con_.SAVESCREEN(B, 0, B, kLastCol);
    draw_column(L);
    draw_column(R);
    draw_row(T);
    draw_row(B);
}

void GrabFrame::put(int row, int col, char ch) {
    // Cells off the screen are skipped. Edges may stand at -1 or one past the last row or column,
    // so the whole screen can be enclosed.
    if (on_row(row) && on_col(col)) con_.say(row, col, std::string(1, ch));
}

void GrabFrame::draw_column(int col) {
    for (int r = std::max(T, 0); r <= std::min(B, kLastRow); ++r) put(r, col, '|');
}

void GrabFrame::draw_row(int row) {
    for (int c = std::max(L, 0); c <= std::min(R, kLastCol); ++c) put(row, c, '-');
}

// A vertical edge from its column to `to`, one step.
void GrabFrame::move_column(int& edge, std::string& saved, int to) {
    const int from = edge;
    // The address tells which edge moves. L widens by going left; R widens by going right.
    const bool widens = (&edge == &L) ? to < from : to > from;
    // The old column's real cells come back from its save.
    if (on_col(from)) con_.RESTSCREEN(0, from, kLastRow, from, saved);
    if (widens) {
        // The horizontal edges reach the old column again.
        put(T, from, '-');
        put(B, from, '-');
    }
    edge = to;
    if (!on_col(to)) return;
    saved = con_.SAVESCREEN(0, to, kLastRow, to);
    if (!widens) {
        // Moving in, the column crosses the horizontal edges: their real
        // cells are in the saved rows, not on the screen.
        const std::size_t at = static_cast<std::size_t>(to) * 2;
        // The cell at column `to` of row T's save is copied into row T's place in the new column
        // save. For to = 10, bytes 20 and 21 of T_S go to bytes T x 2 and T x 2 + 1.
        if (on_row(T)) saved.replace(static_cast<std::size_t>(T) * 2, 2, T_S, at, 2);
        if (on_row(B)) saved.replace(static_cast<std::size_t>(B) * 2, 2, B_S, at, 2);
    }
    draw_column(to);
}

// A horizontal edge from its row to `to`, one step.
void GrabFrame::move_row(int& edge, std::string& saved, int to) {
    const int from = edge;
    const bool widens = (&edge == &T) ? to < from : to > from;
    if (on_row(from)) con_.RESTSCREEN(from, 0, from, kLastCol, saved);
    if (widens) {
        // The vertical edges reach the old row again.
        put(from, L, '|');
        put(from, R, '|');
    }
    edge = to;
    if (!on_row(to)) return;
    saved = con_.SAVESCREEN(to, 0, to, kLastCol);
    if (!widens) {
        // Moving in, the row crosses the vertical edges, so their real cells are taken from the
        // saved columns.
        const std::size_t at = static_cast<std::size_t>(to) * 2;
        if (on_col(L)) saved.replace(static_cast<std::size_t>(L) * 2, 2, L_S, at, 2);
        if (on_col(R)) saved.replace(static_cast<std::size_t>(R) * 2, 2, R_S, at, 2);
    }
    draw_row(to);
}

void GrabFrame::step_column(int& edge, std::string& saved, int to) {
    // An edge may come up to the cell next to its opposite edge, enclosing nothing, and may go one
    // cell beyond the screen. moved_ records whether the step happened.
    const bool apart = (&edge == &L ? R - to : to - L) > 0;
    moved_ = apart && to >= -1 && to <= kCols;
    if (moved_) move_column(edge, saved, to);
}

void GrabFrame::step_row(int& edge, std::string& saved, int to) {
    const bool apart = (&edge == &T ? B - to : to - T) > 0;
    moved_ = apart && to >= -1 && to <= kRows;
    if (moved_) move_row(edge, saved, to);
}

// The arrows narrow the frame from the side opposite their direction;
// 6, 4, 2, 8 widen it towards theirs.
ScreenKeys<GrabFrame::Mode> GrabFrame::key_table() {
    const Mode m = Mode::kFrame;
    return ScreenKeys<Mode>({
        {m, key::kRight, [this] { step_column(L, L_S, L + 1); }},
        {m, key::kLeft, [this] { step_column(R, R_S, R - 1); }},
        {m, key::kDown, [this] { step_row(T, T_S, T + 1); }},
        {m, key::kUp, [this] { step_row(B, B_S, B - 1); }},
        {m, '6', [this] { step_column(R, R_S, R + 1); }},
        {m, '4', [this] { step_column(L, L_S, L - 1); }},
        {m, '2', [this] { step_row(B, B_S, B + 1); }},
        {m, '8', [this] { step_row(T, T_S, T - 1); }},
    });
}

bool GrabFrame::move(int k) {
    // Reset first, so a key the frame does not handle returns false.
    moved_ = false;
    keys_.act(Mode::kFrame, k);
    return moved_;
}

void GRABSCREEN(Runtime& rt) {
    ProcScope proc(rt, "GRABSCREEN");
    Console& con = rt.con;
    const bool cursor = con.cursor_setting();
    {
        SavedRect whole(con);
        con.set_cursor_setting(false);
        // 1 frames a part and 2 takes the whole screen; any other answer leaves without a capture.
        switch (G_AS(rt)) {
            case 1:
                G_DI(rt);
                break;
            case 2:
                G_WF(rt, 0, 0, kLastRow, kLastCol);
                break;
            default:
                break;
        }
    }
    con.set_cursor_setting(cursor);
}

void run_capture(Runtime& rt) {
    // A host-supplied GRABSCREEN, when set, replaces the built-in one.
    if (rt.GRABSCREEN)
        rt.GRABSCREEN(rt);
    else
        GRABSCREEN(rt);
}

int G_AS(Runtime& rt) {
    ProcScope proc(rt, "G_AS");
    Console& con = rt.con;
    const std::string colours = con.SETCOLOR(kChoiceColours.pick(rt));
    // The choice box's area is put back when G_AS returns.
    SavedRect under(con, 10, 15, 14, 64);
    con.box(10, 15, 14, 64, frames::kSingleBox);
    con.say(11, 23, "SAVE ENTIRE DISPLAY OR JUST A PART?");
    const int choice =
        MENU_TO(con, {{13, 18, " Define part to Save "}, {13, 41, " Save entire display "}});
    con.SETCOLOR(colours);
    return choice;
}

bool G_DI(Runtime& rt) {
    ProcScope proc(rt, "G_DI");
    Console& con = rt.con;
    const std::string colours = con.SETCOLOR(kFrameColour.pick(rt));
    GrabFrame frame(con);
    bool stored = false;
    bool done = false;
    // Esc leaves, Enter stores what the frame encloses, the frame's keys
    // move an edge; other keys are ignored.
    using Mode = GrabFrame::Mode;
    const Mode m = Mode::kFrame;
    std::vector<ScreenKeys<Mode>::Row> rows = {
        {m, key::kEsc, [&done] { done = true; }},
        {m, key::kEnter,
         [&] {
             if (!frame.encloses()) {
                 con.TONE(100, 1);  // nothing inside the frame to store
                 return;
             }
             // G_WF draws in its own colours and gives these back.
             G_WF(rt, frame.inner_top(), frame.inner_left(), frame.inner_bottom(),
                  frame.inner_right());
             stored = done = true;
         }},
    };
    // The frame's own edge keys are added after Esc and Enter to the same table.
    const auto& moves = frame.keys().rows();
    rows.insert(rows.end(), moves.begin(), moves.end());
    const ScreenKeys<Mode> keys(std::move(rows));
    KeyLine line(con, parse_colour_pair(kKeyLineColour.pick(rt)));
    while (!done) {
        // The line is hidden before the key acts, so an edge move or G_WF's SAVESCREEN never meets
        // it.
        line.show(frame);
        const int k = con.INKEY(0);
        line.hide();
        keys.act(m, k);
    }
    con.SETCOLOR(colours);
    return stored;
}

void G_WF(Runtime& rt, int T, int L, int B, int R) {
    ProcScope proc(rt, "G_WF");
    Console& con = rt.con;
    Capture capture;
    // A reversed or empty rectangle gives size 0 and an empty IMAGE. The whole screen is 25 x 80
    // cells, 4000 bytes, the full IMAGE field.
    capture.DEPTH = std::max(0, B - T + 1);
    capture.WIDTH = std::max(0, R - L + 1);
    if (capture.DEPTH > 0 && capture.WIDTH > 0) capture.IMAGE = con.SAVESCREEN(T, L, B, R);

    const std::string colours = con.SETCOLOR(kDescriptionColours.pick(rt));
    // The description box is drawn after the image was saved, so it is not in the capture.
    con.box(22, 0, 24, kLastCol, frames::kDoubleBox);
    con.say(23, 2, "Enter description of captured area:");
    // 40 blanks, the SUBJECT length; a description left blank cancels the store.
    std::string G_DESC(captures::kSubjectLen, ' ');
    con.set_cursor_setting(true);
    // The insert indicator's row 0 is the host's screen, which stays as it was.
    const bool indicator = con.status_display();
    con.set_status_display(false);
    READ(con, {{23, 38, &G_DESC, "G_DESC"}}, "G_WF");
    con.set_status_display(indicator);
    con.set_cursor_setting(false);
    con.SETCOLOR(colours);
    if (trimmed(G_DESC).empty()) return;
    // Stored with its trailing blanks; read_capture cuts them.
    capture.SUBJECT = G_DESC;

    CaptureTableScope table(rt);
    // open(true) creates the table when it is missing.
    if (!table.open(true)) return;
    if (!is_capture_table(table.table())) {
        FLASH(rt, "CAPTURES.DBF is not a capture table", true);
        return;
    }
    // The explicit close runs only after a successful store; otherwise the scope's destructor
    // closes the table.
    if (capture_guarded(rt, [&] { store_capture(table.table(), capture); })) table.close();
}

}  // namespace tipsmith
