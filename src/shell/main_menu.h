#pragma once
// The main menu: seven boxed options on the right of the title screen, moved
// with Up and Down, chosen with Enter, left with option 7 or "Q". Each option
// asks where it changes files, hands over to the part of the program that
// does the work, and comes back to the menu on the same option.
#include <array>
#include <string>
#include <string_view>

#include "runtime/runtime.h"
#include "screen_kit/screen_keys.h"

namespace tipsmith {

class MainMenu {
  public:
    // `OPENSCREEN`: the title image file as start-up loaded it, "" when it
    // was not (see OPENING); the capture import shows its strips.
    MainMenu(Runtime& rt, bool hlp_read, std::string OPENSCREEN = {});

    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Runs the outer loop until option 7 or "Q" is chosen.
    void run();

    // The menu has one mode; its keys have no function-key legends.
    enum class Mode { kMenu };
    const ScreenKeys<Mode>& keys() const { return keys_; }

    // What the next pass does with keys typed ahead.
    enum class After { kClearTypeahead, kKeepTypeahead };

    // One option of the menu: its label, on the title screen at row 2 * n,
    // columns 62 to 77; its explanation, centred on the status line while
    // it is the current one; and what choosing it does, returning what the
    // next pass does with the type-ahead (none for Quit).
    struct Option {
        std::string_view label;
        std::string_view prompt;
        After (MainMenu::*handler)();
    };

    // Options 1 to 6 (Quit has no handler).
    After option_own_help();
    After option_set_defaults();
    After option_make_help();
    After option_edit_colours();
    After option_rewrite_text();
    After option_print_manual();

    // The selection loop: returns the option chosen (1 to 7).
    int select();

  private:
    ScreenKeys<Mode> key_table();
    std::string help_file(std::string_view name) const;
    void blank_status();
    // Writes `question` on row 23 in the status colour, optionally sounds the
    // two tones of a question before files change, and waits for one key;
    // true only for "Y" or "y".
    bool ask(int col, std::string_view question, bool tones);
    // A missing file on the status line: the error colour, a low tone, and a
    // wait of up to one second.
    void missing_file(int col, std::string_view text);
    // Says on row 0, until a key, which replaced files could not keep their
    // owner or group; row 0 is then as it was.
    void report_owner_notices();

    Runtime& rt_;
    int FST_CHOICE = 1;  // top row of the current option's frame: 1, 3, ..., 13
    int CHOICE = 0;      // the option chosen by the key just read, 0 while none
    long FIRST_REC = 0;
    bool HLP_READ = false;
    std::string OPENSCREEN;
    ScreenKeys<Mode> keys_;
};

// The seven options in the order of the menu.
inline constexpr std::array<MainMenu::Option, 7> kMainMenuOptions{{
    {" About Tipsmith ", "Tipsmith uses ITSELF to describe its features",
     &MainMenu::option_own_help},
    {"  Set Defaults  ", "Use anytime to change border, index, heading & text colors",
     &MainMenu::option_set_defaults},
    {" Make Help File ", "Use ONLY if HELP.TXT has been altered in your ASCII editor",
     &MainMenu::option_make_help},
    {"  Edit colours  ", "Colour HELP.DAT cell by cell; each change is saved at once",
     &MainMenu::option_edit_colours},
    {"  Rewrite text  ", "Use after EVERY use of 'Edit Colors' to rewrite HELP.TXT",
     &MainMenu::option_rewrite_text},
    {" Print User Doc ", "Print a paginated Application Manual from HELP.DAT",
     &MainMenu::option_print_manual},
    {"      Quit      ", "Finish using Tipsmith.  HELP.DAT should be ready for use", nullptr},
}};

}  // namespace tipsmith
