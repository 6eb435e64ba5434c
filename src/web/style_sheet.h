#pragma once
// The style sheet every page of the export shares (style.css): the 16
// standard VGA colours of the attribute byte, one class per attribute,
// blinking that a reader who prefers reduced motion does not get, a
// monospace font in which box-drawing characters join, and the print style.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tipsmith::web {

// The VGA colour of colour numbers 0 to 15, as CSS.
constexpr std::array<std::string_view, 16> kVgaColours{
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

// The class that colours a cell of attribute `attribute`: "a" and two lower
// case hexadecimal digits.
std::string attribute_class(std::uint8_t attribute);

// The whole style sheet.
std::string style_sheet();

}  // namespace tipsmith::web
