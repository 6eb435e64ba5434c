/*
 * Runs the colour editor's Importing mode. BRINGINCAP builds one ImportScreen and runs it. run
 * remembers the HELP record and opens CAPTURES.DBF in a free work area. It then loops: the capture
 * list, the chosen capture placed as a panel, and on Enter, fits_help_line and the margins dialog
 * before insert. During placement each key goes through a ScreenKeys table indexed by the Mode
 * that mode() derives from the panel's row and column lines. A handler ends placement by setting
 * placed_. Every path out of run that follows the opening attempt goes through leave, which closes
 * the table and restores HELP and the editor's legends.
 */
#include "capture/capture_import.h"

#include <optional>
#include <string>
#include <vector>

#include "capture/capture_list.h"
#include "capture/cell_editor.h"
#include "capture/margins_dialog.h"
#include "capture/panel.h"
#include "capture/panel_insertion.h"
#include "help_database/help_dat.h"
#include "platform/console/keys.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/fkey_panel.h"
#include "screen_kit/frames.h"
#include "screen_kit/screen_keys.h"
#include "screen_kit/title_strips.h"
#include "screen_kit/window_effects.h"

namespace tipsmith {

namespace {

constexpr ColourPair kWorking{"GR+/R", "W/N"};
constexpr ColourPair kWorkingText{"GR+*/R", "W*/N"};

// Strip numbers start at 1; plain_strip indexes its texts with k - 1, and title_strip receives the
// same number.
constexpr int kListStrip = 1, kMoveStrip = 2, kCellStrip = 3, kLineStrip = 4;
// Each screen cell takes two bytes, a character and an attribute, as plain_strip builds them.
constexpr std::size_t kRowBytes = 2 * kCols;
// Used both to detect a panel wider than a help line and as the width that fit trims it to.
constexpr int kHelpColumns = kHelpTextField / 2;

// The key legends when the title image was not loaded (a monochrome display
// or no tipsmith.bin): one plain line on row 24 for each state.
std::string plain_strip(int k) {
    static const char* const kTexts[] = {
        "Up Down PgUp PgDn A-Z highlight   Enter place   Del delete   Esc leave",
        "Arrows move   Alt-H rows   Alt-V columns   Alt-E cells   Enter insert   Esc list",
        "Arrows move   4 6 8 2 colours   Alt-F blink   F6 paint   keys type   Esc done",
        "Arrows move the line   Ins insert   Del delete   Enter insert   Esc hide the line",
    };
    // k must be 1 to 4. The text is then cut or padded to exactly one row.
    std::string text = kTexts[k - 1];
    text.resize(kCols, ' ');
    std::string cells;
    // Row 23 is left blank and row 24 holds the legend, each cell with attribute 0x07. The result
    // is 2 * kRowBytes long, which is the size that strip accepts from the title image.
    for (int i = 0; i < kCols; ++i) cells += {' ', '\x07'};
    for (char c : text) cells += {c, '\x07'};
    return cells;
}

class ImportScreen {
  public:
    // OPENSCREEN is held by reference, so the caller's string must outlive run. keys_ is the last
    // member, so the table is built once panel_ exists.
    ImportScreen(Runtime& rt, ImportWindow& w, const std::string& OPENSCREEN)
        : rt_(rt), con_(rt.con), w_(w), OPENSCREEN_(OPENSCREEN), keys_(key_table()) {}
    // Not copyable, because the key table's lambdas hold this and the address of panel_; a copy
    // would act on the original object.
    ImportScreen(const ImportScreen&) = delete;
    ImportScreen& operator=(const ImportScreen&) = delete;

    void run();

    // The placement's modes follow the panel: no line shown (the arrows
    // move the panel), the row line or the column line shown (the arrows
    // move the line, Ins and Del insert and delete).
    enum class Mode { kPanel, kRowLine, kColumnLine };
    // The placement's keys; they have no function-key legends (the title
    // image's strips name them).
    const ScreenKeys<Mode>& keys() const { return keys_; }

  private:
    // Can be null; every caller checks before using it.
    Table* help() { return rt_.areas.table("HELP"); }
    void strip(int k);
    bool place();
    Mode mode() const;
    ScreenKeys<Mode> key_table();
    void edit_cells();
    bool fits_help_line();
    void margins();
    void insert();
    void leave();

    Runtime& rt_;
    Console& con_;
    ImportWindow& w_;
    const std::string& OPENSCREEN_;

    long HOLD_REC = 0;
    std::vector<std::string> CAPFILES;
    std::vector<long> recnos_;  // the record of each CAPFILES entry
    std::vector<CaptureRecord> captures_;
    int CHOICE = 1;
    std::string EDSCR_SAVE;
    std::string BOT2LINES;
    Panel panel_;
    int LMARG = 0, TMARG = 1, BMARG = 0;
    int area_ = 0;  // the capture table's work area
    // How the key just read ended the placement: not yet, in the margins
    // dialog (true) or abandoned (false).
    std::optional<bool> placed_;
    ScreenKeys<Mode> keys_;
};

// A strip from the title image is used only when it is exactly two rows. Otherwise the plain
// legend is used. BOT2LINES keeps whichever was chosen, for place to repaint rows 23 and 24 after
// each key.
void ImportScreen::strip(int k) {
    BOT2LINES = title_strip(OPENSCREEN_, k);
    if (BOT2LINES.size() != 2 * kRowBytes) BOT2LINES = plain_strip(k);
    con_.RESTSCREEN(23, 0, 24, kCols - 1, BOT2LINES);
}

void ImportScreen::run() {
    Table* h = help();
    if (h == nullptr) return;
    // When the pointer is on the window's last line, stepping back BOTTOM - TOP - 5 records
    // reaches the working line. With the defaults 10 and 24, that is 9 records.
    if (!w_.AT_TOP) {
        h->SKIP(-(w_.BOTTOM - w_.TOP - 5));
        w_.AT_TOP = true;
    }
    // The record that Esc, a deletion or a failed insertion returns to.
    HOLD_REC = h->RECNO();

    const std::string HPATH = rt_.settings.HPATH;
    // Returns without leave, because nothing has been opened or greyed yet.
    if (!FILE(HPATH + "CAPTURES.DBF")) {
        FLASH(rt_, "No captured screens found");
        return;
    }
    area_ = rt_.areas.select_free();
    bool damaged = false;
    // A database-class SystemError from opening is caught here and reported as a damaged table.
    // Any other error is rethrown for guarded to handle, which then returns false.
    const bool opened = rt_.guarded([&] {
        try {
            rt_.areas.USE(HPATH + "captures", "CAPTURES");
        } catch (const SystemError& e) {
            if (e.cls != ErrorClass::Db) throw;
            damaged = true;
        }
    });
    // area_ was already taken by select_free, so leave must close it even though USE failed.
    if (!opened || damaged) {
        if (damaged) FLASH(rt_, "CAPTURES.DBF is damaged");
        leave();
        return;
    }
    captures_ = read_captures(rt_.areas.current());
    if (captures_.empty()) {
        FLASH(rt_, "No screen capture files found");
        leave();
        return;
    }
    // CAPFILES and recnos_ run parallel to captures_, so list entry n is captures_[n - 1].
    for (const CaptureRecord& c : captures_) {
        CAPFILES.push_back(c.SUBJECT);
        recnos_.push_back(c.recno);
    }
    // The editor's legends are redrawn greyed for as long as the import runs. leave redraws them
    // with false.
    for (const std::string& l : w_.legends) PLACEFK(con_, l, true);
    // The editor's full screen, used to wipe the list, the panel and the working box after each
    // one.
    EDSCR_SAVE = con_.SAVESCREEN();

    for (;;) {
        // The list's Del deletes in the current work area, so the capture table must be selected
        // before the list is shown. HELP is reselected right after.
        rt_.areas.select(area_);
        strip(kListStrip);
        const int chosen = capture_list(rt_, CAPFILES, recnos_, CHOICE, BOT2LINES);
        con_.RESTSCREEN(0, 0, kRows - 1, kCols - 1, EDSCR_SAVE);
        rt_.areas.select("HELP");
        // Returns 0 after Esc or after a deletion. Either one ends the import with the pointer
        // back on the working line.
        if (chosen == 0) {
            if (Table* t = help()) t->GOTO(HOLD_REC);
            break;
        }
        // Remembered, so the list reopens on the same entry after a capture with no cells or a
        // cancelled placement.
        CHOICE = chosen;
        const CaptureRecord& c = captures_[static_cast<std::size_t>(chosen - 1)];
        panel_ = Panel::place(c.DEPTH, c.WIDTH, c.IMAGE);
        if (panel_.empty()) {
            FLASH(rt_, "This capture holds no cells");
            continue;
        }
        const bool confirmed = place();
        con_.RESTSCREEN(0, 0, kRows - 1, kCols - 1, EDSCR_SAVE);
        // LMARG is still 0 after Esc or a cancelled margins dialog. The list then comes back
        // instead of inserting anything.
        if (confirmed && LMARG != 0) {
            insert();
            break;
        }
    }
    leave();
}

// The row line is checked first. A View field above 0 means that line is shown.
ImportScreen::Mode ImportScreen::mode() const {
    if (panel_.view().H > 0) return Mode::kRowLine;
    if (panel_.view().V > 0) return Mode::kColumnLine;
    return Mode::kPanel;
}

// Indexed by mode, the table gives the arrows different jobs. In kPanel they move the panel. With
// a line shown they move the line, and Ins and Del work on rows or columns. Esc abandons placement
// in kPanel but only hides the line in the other two modes. The lambdas hold this and panel_ by
// reference.
ScreenKeys<ImportScreen::Mode> ImportScreen::key_table() {
    using M = Mode;
    Panel& p = panel_;
    std::vector<ScreenKeys<Mode>::Row> rows = {
        {M::kPanel, key::kLeft, [&p] { p.move(0, -1); }},
        {M::kPanel, key::kRight, [&p] { p.move(0, 1); }},
        {M::kPanel, key::kUp, [&p] { p.move(-1, 0); }},
        {M::kPanel, key::kDown, [&p] { p.move(1, 0); }},
        {M::kPanel, key::kAltH, [&p] { p.show_row_line(); }},
        {M::kPanel, key::kAltV, [&p] { p.show_column_line(); }},
        {M::kPanel, key::kAltE, [this] { edit_cells(); }},
        {M::kPanel, key::kEsc, [this] { placed_ = false; }},

        {M::kRowLine, key::kUp, [&p] { p.move_row_line(-1); }},
        {M::kRowLine, key::kDown, [&p] { p.move_row_line(1); }},
        {M::kRowLine, key::kAltV, [&p] { p.show_column_line(); }},
        {M::kRowLine, key::kIns, [&p] { p.insert_row(); }},
        {M::kRowLine, key::kDel, [&p] { p.delete_row(); }},

        {M::kColumnLine, key::kLeft, [&p] { p.move_column_line(-1); }},
        {M::kColumnLine, key::kRight, [&p] { p.move_column_line(1); }},
        {M::kColumnLine, key::kAltH, [&p] { p.show_row_line(); }},
        {M::kColumnLine, key::kIns, [&p] { p.insert_column(); }},
        {M::kColumnLine, key::kDel, [&p] { p.delete_column(); }},
    };
    for (const M m : {M::kRowLine, M::kColumnLine})
        rows.push_back({m, key::kEsc, [&p] { p.hide_lines(); }});
    for (const M m : {M::kPanel, M::kRowLine, M::kColumnLine})
        rows.push_back({m, key::kEnter, [this] {
                            // A refusal leaves placed_ unset, so placement goes on. placed_
                            // becomes true even when the margins dialog is cancelled, and run
                            // reads that case from LMARG.
                            if (!fits_help_line()) return;
                            margins();
                            placed_ = true;
                        }});
    return ScreenKeys<Mode>(std::move(rows));
}

// Reached only in kPanel, so the move strip is the right one to restore. The panel is redrawn
// after editing so that the screen shows the stored cells.
void ImportScreen::edit_cells() {
    Panel& p = panel_;
    const Panel::View v = p.view();
    strip(kCellStrip);
    con_.RESTSCREEN(v.BT, v.BL, v.BB, v.BR, p.BINFILE());
    GETNEWCHAR(con_, p, rt_.settings.MONO);
    con_.RESTSCREEN(v.BT, v.BL, v.BB, v.BR, p.BINFILE());
    strip(kMoveStrip);
}

// The placement; true when it ended in the margins dialog.
bool ImportScreen::place() {
    // The loop redraws the panel and any line, then reads one key and acts on it. It then repaints
    // rows 0 to 22 from the editor's saved screen and rows 23 and 24 from the strip, which wipes
    // the old drawing before the next pass.
    Panel& p = panel_;
    const Panel::View v = p.view();
    LMARG = 0;
    strip(kMoveStrip);
    for (;;) {
        con_.RESTSCREEN(v.BT, v.BL, v.BB, v.BR, p.BINFILE());
        // The line is drawn with \xB0 in each cell's current attribute, so it keeps the panel's
        // colours.
        if (v.H > 0) {
            for (int c = v.BL; c <= v.BR; ++c)
                con_.say(v.H, c, "\xB0", con_.screen().cells[v.H][c].attr);
        } else if (v.V > 0) {
            for (int r = v.BT; r <= v.BB; ++r)
                con_.say(r, v.V, "\xB0", con_.screen().cells[r][v.V].attr);
        }
        const int key = con_.INKEY(0);
        const bool line_was_shown = p.line_shown();
        // Cleared for each key, so only a handler of the key just read can end placement.
        placed_.reset();
        keys_.act(mode(), key);
        if (placed_) return *placed_;
        // The legend follows whether a line is shown.
        if (p.line_shown() != line_was_shown) strip(p.line_shown() ? kLineStrip : kMoveStrip);
        con_.RESTSCREEN(0, 0, 22, kCols - 1,
                        std::string_view(EDSCR_SAVE).substr(0, 23 * kRowBytes));
        con_.RESTSCREEN(23, 0, 24, kCols - 1, BOT2LINES);
    }
}

// A panel whose left edge is on column 0 starts left of the help line's
// first text column: rather than giving it up in silence, offer to insert it
// from column 1, with its middle 72 columns when it is wider than a help
// line. False leaves the placement going on, with a word on what to do.
bool ImportScreen::fits_help_line() {
    // Only a panel whose left edge is on column 0 is questioned.
    if (panel_.view().BL != 0) return true;
    const bool wide = panel_.view().WIDTH > kHelpColumns;
    // FLASH with true asks a Y/- question. Any answer but yes shows a hint and keeps the placement
    // going.
    if (!FLASH(rt_,
               wide ? "A help line holds 72 columns: insert the panel's middle 72 (Y/-)?"
                    : "Column 0 lies left of the help line: insert from column 1 (Y/-)?",
               true)) {
        FLASH(rt_, wide ? "Take out columns with Alt-V and Del, then move the panel right"
                        : "Move the panel right to insert it");
        return false;
    }
    panel_.fit(1, kHelpColumns);
    const Panel::View v = panel_.view();
    // Rows 0 to 22 are restored first, so that the panel's old cells vanish before it is drawn
    // where fit put it.
    con_.RESTSCREEN(0, 0, 22, kCols - 1, std::string_view(EDSCR_SAVE).substr(0, 23 * kRowBytes));
    con_.RESTSCREEN(v.BT, v.BL, v.BB, v.BR, panel_.BINFILE());
    return true;
}

// LMARG is the column the lines will be taken from. A cancelled dialog sets it back to 0, which
// run reads as not placed. TMARG and BMARG are members, so their last values come back the next
// time the dialog opens within the same import.
void ImportScreen::margins() {
    LMARG = panel_.view().BL;
    if (!ask_margins(rt_, TMARG, BMARG)) LMARG = 0;
    panel_.hide_lines();
}

void ImportScreen::insert() {
    Table* h = help();
    if (h == nullptr) return;
    {
        // The working box goes to the screen before the insertion starts, and the old colour is
        // put back.
        const std::string old = con_.SETCOLOR(kWorking.pick(rt_));
        con_.box(3, 22, 7, 54, frames::kDoubleBox);
        con_.SETCOLOR(kWorkingText.pick(rt_));
        con_.say(5, 28, " Working... please wait");
        con_.SETCOLOR(old);
        con_.present();
    }
    InsertionResult result;
    const PanelInsertion p{HOLD_REC, LMARG, TMARG, BMARG, panel_.view().BH_SAVE};
    // When guarded fails, the pointer goes back to the working line. After a success it stays
    // wherever insert_panel left it.
    const bool done = rt_.guarded([&] { result = insert_panel(*h, p, rt_.display.DEF_ATTR); });
    con_.RESTSCREEN(0, 0, kRows - 1, kCols - 1, EDSCR_SAVE);
    if (!done) {
        h->GOTO(HOLD_REC);
        return;
    }
    // insert_panel may decline with a reason instead of failing; that reason is shown.
    if (!result.refusal.empty()) FLASH(rt_, result.refusal);
}

void ImportScreen::leave() {
    // area_ is 0 only when run returned before a work area was taken.
    if (area_ != 0) {
        rt_.areas.select(area_);
        rt_.areas.close();
    }
    rt_.areas.select("HELP");
    for (const std::string& l : w_.legends) PLACEFK(con_, l, false);
    // Set in every case, as the header promises to the editor.
    w_.AT_TOP = true;
}

}  // namespace

// Each call builds a fresh ImportScreen, so nothing from one import carries over to the next.
void BRINGINCAP(Runtime& rt, ImportWindow& w, const std::string& OPENSCREEN) {
    ProcScope scope(rt, "BRINGINCAP");
    ImportScreen(rt, w, OPENSCREEN).run();
}

}  // namespace tipsmith
