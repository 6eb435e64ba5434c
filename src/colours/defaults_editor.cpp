#include "colours/defaults_editor.h"

#include <string_view>

#include "cells/screen_primitives.h"
#include "colours/colour_grid.h"
#include "palette/palette.h"
#include "platform/console/cp437.h"
#include "platform/console/keys.h"
#include "platform/tables/table_errors.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/frames.h"
#include "screen_kit/window_effects.h"
#include "viewer/own_help.h"

namespace tipsmith {

namespace {

constexpr int kPanelLeft = 64;
constexpr int kPanelRight = 79;
constexpr int kPanelBottom = 14;
constexpr int kLabelCol = 65;
constexpr int kLabelWidth = 14;
constexpr int kLastItem = 12;
constexpr int kPromptRow = 11;

// The cells a dialog box covers.
constexpr int kBoxTop = 10, kBoxLeft = 19, kBoxBottom = 17, kBoxRight = 60;

constexpr std::string_view kLabels[7] = {
    " Borders      ", " Index Title  ", " Index Body   ",    " Index Select ",
    " Help Title   ", " Help Body    ", " Applic B/gnd\xFF",
};

// Rows 14 to 24 of the example: a topic index window over two help pages.
// Row 13 is all light shade.
constexpr std::string_view kExample[11] = {
    "░░░░░░░░░░░░░░░░░░░░░╔════════════════════════════════════╗░░░░░",
    "░B╔══════════════════║             HELP TOPICS            ║══════════════════╗B",
    "░A║  Overview        ╟────────────────────────────────────╢ Topic   1 of  56 ║A",
    "░C║──────────────────║How to use On-Screen Help           ║──────────────────║C",
    "░K║ Throughout those ║Program Overview                    ║en itself,        ░K",
    "░G║ At almost any poi║Entry Form Menu Options             ║pressing <F1>.    ░G",
    "░R║ Usually the scree╟────────────────────────────────────╢rtinent to the    ░R",
    "░O║──────────────────║   Highlight your selection then    ║──────────────────║O",
    "░U║             Use <║      press <Enter>, or press       ║nt Topic,         ║U",
    "░N║  <PgDn> next Topi║     <Esc> to finish using Help.    ║sc> to exit Help. ║N",
    "░D╚══════════════════╚════════════════════════════════════╝══════════════════╝D",
};
constexpr char kShade = '\xB0';

// The example's regions in the order they are recoloured (later ones win),
// each with its palette slot (1 to 7).
struct Region {
    int slot, top, left, bottom, right;
};
constexpr Region kRegions[] = {
    {1, 14, 21, 24, 58}, {1, 15, 2, 24, 77}, {2, 15, 34, 15, 46}, {3, 18, 22, 19, 57},
    {4, 17, 22, 17, 57}, {5, 16, 4, 16, 20}, {6, 18, 3, 20, 20},  {6, 18, 59, 20, 76},
    {7, 13, 0, 13, 63},  {7, 14, 0, 14, 20}, {7, 14, 59, 14, 63}, {7, 14, 0, 24, 1},
    {7, 15, 78, 24, 79},
};

constexpr std::string_view kOptionPrompt =
    " to select, <F3> switch to colour select, <^F2> Save to disk  ";
constexpr std::string_view kGridPromptText =
    " to select, <F3> options, <F2> save colour & goto options   ";

constexpr ColourPair kScreen{"GR+/B", "W/N"};       // the screen, example and prompts
constexpr ColourPair kArrows{"W+*/B", "W/N"};       // the arrows before a prompt
constexpr ColourPair kGridPrompt{"GR+/B", "W+/N"};  // the grid part's prompt
constexpr ColourPair kPointer{"GR+*/B", "W/N"};     // "Options" pointing at the panel
constexpr ColourPair kDialog{"GR+/R", "W/N"};
constexpr ColourPair kError{"R+/BG", "W/N"};
// The frame around the current option: flashing, steady on a monochrome display.
constexpr ColourPair kOptionFrame{kFrameFlashing, "W/N"};

// What the status line says when palette.hlp could not be written.
constexpr std::string_view kNotSaved = "palette.hlp could not be written: nothing was saved";

// Recolours a rectangle to an attribute byte, characters kept. The blink bit
// of a hand-made palette is not shown.
void recolour(Console& con, int top, int left, int bottom, int right, int attr) {
    CHGATTR(con, top, left, bottom, right, attr % 16, attr / 16 % 8);
}

}  // namespace

void SETDEFS(Runtime& rt) {
    DefaultsEditor(rt).run();
}

void DefaultsEditor::draw_example() {
    Console& con = rt_.con;
    con.say(13, 0, std::string(kCols, kShade));
    for (int i = 0; i < 11; ++i) con.say(14 + i, 0, cp437::from_utf8(kExample[i]));
    const std::uint8_t background = static_cast<std::uint8_t>(rt_.display.HELP_ATTR[6]);
    for (int row = 15; row <= 24; ++row) con.say(row, 79, std::string(1, kShade), background);
}

std::string DefaultsEditor::DRAWOPTBOX() {
    Console& con = rt_.con;
    const std::string old = con.SETCOLOR("N+/N");
    con.box(0, kPanelLeft, kPanelBottom, kPanelRight, frames::option_box(rt_.settings.MONO));
    for (int row = 2; row <= kPanelBottom; row += 2)
        con.say(row, kLabelCol, frames::option_line(rt_.settings.MONO));
    con.SETCOLOR(old);
    return "";
}

std::string DefaultsEditor::CHGOPTPAN() {
    for (int slot = 0; slot < 7; ++slot)
        recolour(rt_.con, 2 * slot + 1, kLabelCol, 2 * slot + 1, kLabelCol + kLabelWidth - 1,
                 rt_.display.HELP_ATTR[slot]);
    return "";
}

std::string DefaultsEditor::CHGEXAMPLE() {
    for (const Region& r : kRegions)
        recolour(rt_.con, r.top, r.left, r.bottom, r.right, rt_.display.HELP_ATTR[r.slot - 1]);
    return "";
}

void DefaultsEditor::draw_option_prompt() {
    Console& con = rt_.con;
    const std::string old = con.SETCOLOR(kArrows.pick(rt_));
    con.say(kPromptRow, 0, "\x18\x19");
    con.SETCOLOR(kScreen.pick(rt_));
    con.say(kPromptRow, 2, kOptionPrompt);
    con.SETCOLOR(old);
}

void DefaultsEditor::draw_option_frame(std::string_view colour) {
    Console& con = rt_.con;
    const std::string old = con.SETCOLOR(colour);
    con.box(ITEM, kPanelLeft, ITEM + 2, kPanelRight, frames::kSingle);
    con.SETCOLOR(old);
}

void DefaultsEditor::draw_entry_screen() {
    Console& con = rt_.con;
    con.SETCOLOR(kScreen.pick(rt_));
    con.clear_screen();
    draw_example();
    MAKERAINBO(rt_);
    ITEM = 0;
    UPDATED = false;
    DRAWOPTBOX();
    for (int slot = 0; slot < 7; ++slot) con.say(2 * slot + 1, kLabelCol, kLabels[slot]);
    CHGOPTPAN();
    CHGEXAMPLE();

    con.SETCOLOR(kPointer.pick(rt_));
    con.say(0, 55, "Options\xC4\x10");
    draw_option_prompt();
    con.SETCOLOR(kScreen.pick(rt_));
    con.say(12, 5, "<Esc> to abort");
    // The frame rests on the help-body colour, steady while the options are active.
    place_selection_frame(con, frame, rt_.display.HELP_ATTR[5], kFrameSteady);
    for (int slot = 0; slot < 7; ++slot) KP_HLP_AT[slot] = rt_.display.HELP_ATTR[slot];
}

// The utility's own help on this editor (the user's help is what it colours,
// not what explains it).
void DefaultsEditor::help() {
    show_own_help(rt_, "opt2");
}

DefaultsEditor::DefaultsEditor(Runtime& rt) : rt_(rt), keys_(key_table()) {}

ScreenKeys<DefaultsEditor::Mode> DefaultsEditor::key_table() {
    using M = Mode;
    auto run = [this](void (DefaultsEditor::*f)()) { return [this, f] { (this->*f)(); }; };
    auto frame_move = [this](void (*move)(Runtime&, SelectionFrame&)) {
        return [this, move] { move(rt_, frame); };
    };
    return ScreenKeys<Mode>({
        {M::kOptions, key::kDown, run(&DefaultsEditor::next_item)},
        {M::kOptions, key::kUp, run(&DefaultsEditor::previous_item)},
        {M::kOptions, key::F(3), run(&DefaultsEditor::to_grid)},
        {M::kOptions, key::kCtrlF2, run(&DefaultsEditor::save_dialog)},
        {M::kOptions, key::kF1,
         [this] {
             help();
             keep_panel_ = true;
         }},
        {M::kOptions, key::kEsc, [this] { leaving_ = true; }},

        {M::kGrid, key::kRight, frame_move(CTRLRT)},
        {M::kGrid, key::kLeft, frame_move(CTRLLT)},
        {M::kGrid, key::kDown, frame_move(CTRLDN)},
        {M::kGrid, key::kUp, frame_move(CTRLUP)},
        {M::kGrid, key::F(2), run(&DefaultsEditor::assign)},
        {M::kGrid, key::F(3), run(&DefaultsEditor::back_to_options)},
        {M::kGrid, key::kEsc, [this] { grid_done_ = leaving_ = true; }},
        {M::kGrid, key::kF1, run(&DefaultsEditor::help)},
    });
}

void DefaultsEditor::run() {
    ProcScope proc(rt_, "SETDEFS");
    draw_entry_screen();
    for (;;) {
        draw_option_frame(kOptionFrame.pick(rt_));
        const int key = rt_.con.INKEY(0);
        leaving_ = keep_panel_ = false;
        keys_.act(Mode::kOptions, key);
        if (leaving_) {
            if (leave()) return;
            continue;
        }
        if (!keep_panel_) DRAWOPTBOX();
    }
}

void DefaultsEditor::next_item() {
    ITEM = ITEM == kLastItem ? 0 : ITEM + 2;
}

void DefaultsEditor::previous_item() {
    ITEM = ITEM == 0 ? kLastItem : ITEM - 2;
}

// The grid part; Esc there leaves the editor as Esc here does.
void DefaultsEditor::to_grid() {
    draw_option_frame(kFrameSteady);
    draw_selection_frame(rt_.con, frame, kFrameFlashing);
    PICKDEF();
}

std::string DefaultsEditor::PICKDEF() {
    Console& con = rt_.con;
    std::string old = con.SETCOLOR(kArrows.pick(rt_));
    con.say(kPromptRow, 0, "\x18\x19\x1A\x1B");
    con.SETCOLOR(kGridPrompt.pick(rt_));
    con.say(kPromptRow, 4, kGridPromptText);
    con.SETCOLOR(old);
    grid_done_ = false;
    while (!grid_done_) keys_.act(Mode::kGrid, con.INKEY(0));
    return "";
}

void DefaultsEditor::assign() {
    Console& con = rt_.con;
    const int attr = frame.attribute();
    if (attr == 0) {
        // Black on black cannot travel in a cell string: as a help-body
        // colour it would damage HELP.DAT at the next re-tag.
        con.TONE(300, 4);
        FLASH(rt_, "Invalid colour");
        return;
    }
    draw_selection_frame(con, frame, kFrameSteady);
    rt_.display.HELP_ATTR[ITEM / 2] = attr;
    CHGOPTPAN();
    CHGEXAMPLE();
    draw_selection_frame(con, frame, kFrameSteady);
    draw_option_prompt();
    UPDATED = true;
    grid_done_ = true;
}

void DefaultsEditor::back_to_options() {
    draw_selection_frame(rt_.con, frame, kFrameSteady);
    draw_option_prompt();
    grid_done_ = true;
}

void DefaultsEditor::open_dialog_box() {
    Console& con = rt_.con;
    L_BUFF = con.SAVESCREEN(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight);
    con.SETCOLOR(kDialog.pick(rt_));
    con.box(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, frames::option_box(rt_.settings.MONO) + " ");
}

void DefaultsEditor::close_dialog_box() {
    rt_.con.RESTSCREEN(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, L_BUFF);
    rt_.con.SETCOLOR("");
}

void DefaultsEditor::save_dialog() {
    Console& con = rt_.con;
    open_dialog_box();
    con.say(12, 23, "This will irreversibly overwrite");
    con.say(13, 21, "your present default colour settings.");
    con.say(15, 32, "Proceed (Y/-)?");
    con.TONE(200, 1);
    con.TONE(300, 2);
    const int answer = con.INKEY(0);
    if (answer != 'Y' && answer != 'y') {
        close_dialog_box();
        return;
    }
    std::string kept;
    const bool saved = save_palette(rt_, &kept);
    con.SETCOLOR(kDialog.pick(rt_));
    con.clear_rect(11, 20, 16, 59);
    con.say(12, 32, "D E F A U L T S");
    con.say(14, 33, "W R I T T E N");
    if (!kept.empty()) {
        // The box is 40 columns wide: the previous palette's new name.
        const std::string line = "Old one kept as " + tables::base_name(kept);
        if (line.size() <= 38) con.say(15, 40 - static_cast<int>(line.size()) / 2, line);
    }
    // Esc, which would have ended the pause, leaves the editor as well.
    const int key = con.INKEY(1);
    close_dialog_box();
    if (saved) {
        // What was saved is what leaving without saving comes back to.
        for (int slot = 0; slot < 7; ++slot) KP_HLP_AT[slot] = rt_.display.HELP_ATTR[slot];
        UPDATED = false;
    }
    if (key == key::kEsc) leaving_ = true;
    if (saved) return;
    // Nothing reached the file: the changes stay unsaved, and the status
    // line says so until a key is pressed.
    const std::string row = con.SAVESCREEN(23, 0, 23, kCols - 1);
    con.SETCOLOR(kError.pick(rt_));
    con.say(23, 1, std::string(59, ' '));
    con.say(23, 1, kNotSaved);
    con.SETCOLOR("");
    con.TONE(100, 1);
    con.INKEY(0);
    con.RESTSCREEN(23, 0, 23, kCols - 1, row);
}

bool DefaultsEditor::leave() {
    if (!UPDATED) return true;
    Console& con = rt_.con;
    open_dialog_box();
    con.say(13, 30, "EXIT WITHOUT SAVING");
    con.say(14, 36, "(Y/-)?");
    const int answer = con.INKEY(0);
    if (answer == 'Y' || answer == 'y') {
        for (int slot = 0; slot < 7; ++slot) rt_.display.HELP_ATTR[slot] = KP_HLP_AT[slot];
        return true;
    }
    close_dialog_box();
    return false;
}

}  // namespace tipsmith
