#pragma once
// The program's entry procedure.
#include <string>
#include <vector>

#include "runtime/command_line.h"
#include "runtime/runtime.h"

namespace tipsmith {

// Reads the options in `words`, sets the console switches for the run, shows
// the title screen, loads the topic index (or the palette) and runs the main
// menu until the user quits; then clears the screen in the default colours
// and shows the cursor again.
void HLPUTIL(Runtime& rt, const std::vector<std::string>& words);

// What start-up hands to the main menu: whether the topic index of the
// application's help database was loaded, and the title image (OPENING).
struct Started {
    bool HLP_READ = false;
    std::string OPENSCREEN;
};

// The start-up part of HLPUTIL, up to the main menu.
Started start_up(Runtime& rt, CommandLine& line);

// The end of the program: default colours, clear screen, no type-ahead,
// cursor shown.
void finish(Runtime& rt);

}  // namespace tipsmith
