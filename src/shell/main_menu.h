#pragma once
// The main menu: seven boxed options on the right of the title screen, moved
// with Up and Down, chosen with Enter, left with option 7 or "Q". Each option
// asks where it changes files, hands over to the part of the program that
// does the work, and comes back to the menu on the same option.
#include <array>
#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace tipsmith {

// Loads the topic index of the application's help database (own false:
// HPATH + "help.dat", with its palette) or of the program's own help (own
// true: TIPSMITH.DAT, with the built-in palette). True when it was loaded.
bool load_topic_index(Runtime& rt, bool own);

class MainMenu {
  public:
    MainMenu(Runtime& rt, bool hlp_read);

    // Runs the outer loop until option 7 or "Q" is chosen.
    void run();

    // The loop's shared state.
    int FST_CHOICE = 1;  // top row of the current option's frame: 1, 3, ..., 13
    std::string FSS;     // the current option number as text
    std::array<std::string, 7> PRMPT;
    int UP_DOWN = 0;
    int CHOICE = 0;
    std::string KP_PATH;
    long FIRST_REC = 0;
    bool HLP_READ = false;

    // What the next pass does with keys typed ahead.
    enum class After { kClearTypeahead, kKeepTypeahead };

    // The seven options; each returns what the next pass does with the
    // type-ahead.
    After option_own_help();
    After option_set_defaults();
    After option_make_help();
    After option_edit_colours();
    After option_rewrite_text();
    After option_print_manual();

    // The selection loop: returns the option chosen (1 to 7).
    int select();

  private:
    std::string help_file(std::string_view name) const;
    void blank_status();
    // Writes `question` on row 23 in the status colour, optionally sounds the
    // two tones of a question before files change, and waits for one key;
    // true only for "Y" or "y".
    bool ask(int col, std::string_view question, bool tones);
    // A missing file on the status line: the error colour, a low tone, and a
    // wait of up to one second.
    void missing_file(int col, std::string_view text);
    void not_available();

    Runtime& rt_;
};

}  // namespace tipsmith
