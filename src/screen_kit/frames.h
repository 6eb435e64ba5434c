#pragma once
// The frame strings every screen draws its boxes with (Console::box): eight
// code page 437 characters, top left, top, top right, right, bottom right,
// bottom, bottom left, left; the "Box" forms add a blank fill, which erases
// the inside.
#include <string>
#include <string_view>

namespace tipsmith::frames {

// ┌─┐│┘─└│
inline constexpr std::string_view kSingle = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
inline constexpr std::string_view kSingleBox = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 ";
// ╔═╗║╝═╚║
inline constexpr std::string_view kDouble = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";
inline constexpr std::string_view kDoubleBox = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA ";
// ╟─╢║╢─╟║: over a double box, its top and bottom edges are the two
// dividers ╟──╢ joined to the double sides.
inline constexpr std::string_view kDividers = "\xC7\xC4\xB6\xBA\xB6\xC4\xC7\xBA";
// Full blocks at the corners and sides, an upper half block along the top
// and a lower half block along the bottom: the message box.
inline constexpr std::string_view kBlockBox = "\xDB\xDF\xDB\xDB\xDB\xDC\xDB\xDB ";

// The frame of an unselected main-menu option and of the defaults editor's
// option panel (OPTBOX): eight full blocks, eight blanks under MONO.
inline std::string option_box(bool MONO) {
    return std::string(8, MONO ? ' ' : '\xDB');
}
// The defaults editor's separators (OPTLINE): fourteen full blocks, eight
// blanks under MONO.
inline std::string option_line(bool MONO) {
    return MONO ? std::string(8, ' ') : std::string(14, '\xDB');
}

}  // namespace tipsmith::frames
