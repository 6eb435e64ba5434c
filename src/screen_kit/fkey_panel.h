#pragma once
// Function-key legends: short coloured labels on the bottom rows, such as
// "F1" followed by " Results", shown in their own colours or greyed out
// while the key does nothing.
//
// A legend is a character value kept by its caller: two row digits, two
// column digits, then the cell string of the label (the key name's cells,
// then the title's cells). fkey_legend() builds one; PLACEFK() shows it.
#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace tipsmith {

// The attribute of a legend's title (white on blue) and of a greyed label
// (dark grey on blue).
constexpr std::uint8_t kFkeyTitleAttr = 23;
constexpr std::uint8_t kFkeyGreyAttr = 0x18;

// The label's cells: NAME ("F1", "^F10") with every cell in the attribute
// byte COLOR, then TITLE with every cell in attribute 23. The caller puts
// the four position digits in front.
std::string BUILDFKLAB(std::string_view NAME, char COLOR, std::string_view TITLE);

// A whole legend: the position as "RRCC" (each two digits) and the label
// built by BUILDFKLAB.
std::string fkey_legend(int row, int col, std::string_view name, std::uint8_t colour,
                        std::string_view title);

// Shows legend WHAT. HIDE false: the label's cells go on the screen at its
// row and column exactly as stored. HIDE true: the characters on the screen
// there stay and only their attributes become dark grey on blue (CHGATTR),
// over (length - 4) / 2 columns. A legend shorter than its position digits,
// or with a position that is not two digits each, shows nothing. Returns "".
std::string PLACEFK(Console& con, std::string_view WHAT, bool HIDE);

}  // namespace tipsmith
