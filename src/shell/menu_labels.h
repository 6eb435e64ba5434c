#pragma once
// The seven main-menu options: their labels (on the title screen at rows 2,
// 4, ..., 14, columns 62 to 77) and the explanations shown on the status line.
#include <array>
#include <string_view>

namespace tipsmith {

constexpr std::array<std::string_view, 7> kMenuLabels{
    " About Tipsmith ", "  Set Defaults  ", " Make Help File ", "  Edit colours  ",
    "  Rewrite text  ", " Print User Doc ", "      Quit      ",
};

constexpr std::array<std::string_view, 7> kMenuPrompts{
    "Tipsmith uses ITSELF to describe its features",
    "Use anytime to change border, index, heading & text colors",
    "Use ONLY if HELP.TXT has been altered in your ASCII editor",
    "Inserts color in HELP.DAT and automatically saves results",
    "Use after EVERY use of 'Edit Colors' to rewrite HELP.TXT",
    "Print a paginated Application Manual from HELP.DAT",
    "Finish using Tipsmith.  HELP.DAT should be ready for use",
};

}  // namespace tipsmith
