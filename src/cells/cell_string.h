#pragma once
// Cell strings (two bytes per screen cell: the code page 437 character, then
// its attribute byte) and hue strings (the attribute bytes of a line alone).
//
// Every result ends just before its first zero byte, so a character 0 or an
// attribute 0 cannot be carried through these functions. Counts are taken as
// whole numbers; bytes past the end of an argument count as zero, so a count
// larger than the argument never reads beyond it.
#include <string>
#include <string_view>

namespace tipsmith {

// n cells: character i from `text`, attribute i from `hues`. n <= 0 gives "".
std::string PUSHATTR(std::string_view text, double n, std::string_view hues);

// The attribute bytes of the first n div 2 cells (bytes 1, 3, 5, ... below n).
std::string PULLATTR(std::string_view cells, double n);

// The characters of the first n div 2 cells; an n past the end of `cells`
// gives the same as n equal to its length.
std::string PULLTEXT(std::string_view cells, double n);

// `cells` with the attribute byte of each of the first n div 2 cells replaced
// by the first byte of `attr` (an empty attr counts as byte 0).
std::string NEWATTR(std::string_view cells, double n, std::string_view attr);

}  // namespace tipsmith
