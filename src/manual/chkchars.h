#pragma once
// The characters a printer would take as control codes, and their printable
// look-alikes.
#include <string>
#include <string_view>

namespace tipsmith {

// Eight pairs: a control character, then the character printed in its place,
// in the order CHKCHARS applies them.
extern const std::string_view BADCHARS;

// STRING with every character of a BADCHARS pair replaced by its look-alike,
// the pairs applied in table order, each to the whole string. Length and all
// other characters are unchanged.
std::string CHKCHARS(std::string_view STRING);

}  // namespace tipsmith
