#pragma once
// The display defaults editor (main-menu option 2): the seven palette
// colours of the help windows, chosen on the colour-code grid and seen at
// once on an example of the help windows, saved to palette.hlp with
// Ctrl-F2.
//
// Screen: the grid at the top left (rows 1 to 9), the option panel with one
// label per palette slot at the top right (rows 0 to 14, columns 64 to 79),
// the prompts on rows 0, 11 and 12, and the example on rows 13 to 24.
#include <array>
#include <string>
#include <string_view>

#include "runtime/runtime.h"
#include "screen_kit/screen_keys.h"
#include "screen_kit/selection_frame.h"

namespace tipsmith {

// Runs the editor until the user leaves with Esc. Only HELP_ATTR changes
// while the user works; a save (Ctrl-F2, "Y") writes palette.hlp and
// derives HELP_COL, DEF_ATTR and HEAD_TAG, re-tagging HELP.DAT when the
// help-body colour changed. Leaving after unsaved changes asks "EXIT WITHOUT
// SAVING" and, on "Y", puts back all seven slots as they were at entry.
void SETDEFS(Runtime& rt);

class DefaultsEditor {
  public:
    // The option panel has the keys, or the grid (PICKDEF).
    enum class Mode { kOptions, kGrid };

    explicit DefaultsEditor(Runtime& rt);
    DefaultsEditor(const DefaultsEditor&) = delete;
    DefaultsEditor& operator=(const DefaultsEditor&) = delete;

    // The whole editor: entry, the option loop, leaving.
    void run();

    // The grid part: arrows move the frame, F2 assigns its colour to the
    // current option (0, black on black, is refused with "Invalid colour"),
    // F3 goes back to the options, Esc ends it (the option loop then leaves).
    std::string PICKDEF();
    // The option panel's frame and separators in N+/N.
    std::string DRAWOPTBOX();
    // The seven labels recoloured from HELP_ATTR.
    std::string CHGOPTPAN();
    // The example's regions recoloured from HELP_ATTR, in their order.
    std::string CHGEXAMPLE();

    // The keys of both parts; neither has function-key legends.
    const ScreenKeys<Mode>& keys() const { return keys_; }

  private:
    ScreenKeys<Mode> key_table();
    void draw_entry_screen();
    void draw_example();
    void draw_option_prompt();
    void draw_option_frame(std::string_view colour);
    void save_dialog();
    // True when the user leaves: nothing unsaved, or "Y" to the question.
    bool leave();
    void open_dialog_box();
    void close_dialog_box();
    void help();

    // The option keys.
    void next_item();
    void previous_item();
    void to_grid();
    // The grid keys.
    void assign();
    void back_to_options();

    Runtime& rt_;
    int ITEM = 0;          // current option: 0, 2, ..., 12; slot ITEM / 2 + 1, label row ITEM + 1
    bool UPDATED = false;  // assigned since entry or the last save
    std::array<int, 7> KP_HLP_AT{};  // HELP_ATTR at entry
    SelectionFrame frame;            // RROW, RCOL, L_PAN
    std::string L_BUFF;              // the cells under a dialog box
    // What the key just read did to its loop: the option loop asks to leave
    // (Esc, here or in the grid) or keeps the panel as it is (F1); the grid
    // part ends (F2 assigned, F3, Esc).
    bool leaving_ = false;
    bool keep_panel_ = false;
    bool grid_done_ = false;
    ScreenKeys<Mode> keys_;
};

}  // namespace tipsmith
