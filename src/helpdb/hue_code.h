#pragma once
// The hue code: a help line's 72 attribute bytes as runs of equal bytes, each
// run written as the attribute character then CHR(run length + 32), so that
// the colours travel through HELP.TXT in its HUE columns.
#include <cstdint>
#include <string>
#include <string_view>

namespace tipsmith {

constexpr int kLineCells = 72;  // characters of a help line
constexpr int kHueWidth = 72;   // the HUE column of HELP.TXT: at most 36 runs
constexpr int kMaxHueRuns = kHueWidth / 2;

// The hue code of a line's attribute bytes (as PULLATTR gives them; a short
// string is taken as padded with DEF_ATTR to 72). Empty for a line all in
// DEF_ATTR; one character then "h" for a line in one other attribute.
// Attribute 26 is written as CHR(17) and 13 as CHR(119). Attributes 0 and 10
// cannot stand in a text line (the import skips a NUL and ends a line at a
// LF): they are written with the blink bit set, as 128 and 138.
std::string ENCRYPTHUE(std::string_view hues, std::uint8_t DEF_ATTR);

// What encoding a line's attributes found besides the code.
struct HueCode {
    int runs = 1;              // runs of equal attributes: the pairs the full code needs
    bool substituted = false;  // an attribute 0 or 10 was written as 128 or 138
};
// ENCRYPTHUE into `code` (whose storage is reused), with what it found.
HueCode encode_hue(std::string_view hues, std::uint8_t DEF_ATTR, std::string& code);

// The attribute bytes of a HUE field: trailing blanks dropped, each pair
// expanded (CHR(17) read as 26, CHR(119) as 13; a count of zero or less, or a
// missing one, adds nothing), then padded with DEF_ATTR to at least 72 bytes.
// Never fails: a malformed code decodes to whatever its pairs say.
std::string DECRYPTHUE(std::string_view hue_field, std::uint8_t DEF_ATTR);

// The first 72 bytes of DECRYPTHUE(hue_field, DEF_ATTR), written to `out`
// without building the rest.
void decode_hue(std::string_view hue_field, std::uint8_t DEF_ATTR, char (&out)[kLineCells]);

// The number of runs in a line's attributes (the pairs its full hue code
// needs); a code of more than kMaxHueRuns pairs does not fit the HUE column.
int hue_runs(std::string_view hues, std::uint8_t DEF_ATTR);

// True when ENCRYPTHUE has to write one of the line's attributes as another
// (0 or 10, see above).
bool hue_needs_substitution(std::string_view hues, std::uint8_t DEF_ATTR);

}  // namespace tipsmith
