#pragma once
// The manual's cover and footer details: what the cover questions ask and
// the print verb takes from its options.
#include <array>
#include <optional>
#include <string>

namespace tipsmith {

struct CoverDetails {
    std::string TITLE;       // boxed on the cover page
    std::string SHRT_TITLE;  // left part of every page footer
    std::string BUS;         // centred on the cover page
    std::string SHRT_BUS;    // centred in every page footer
    std::string ADDRESS;     // centred on the cover page
    std::string PHONE;       // centred on the cover page
};

// One detail as it is asked for: its name, its width while edited, the hint
// shown beside the field (never in it, never printed), and where the field
// stands on the cover questions' screen.
struct CoverField {
    const char* name;
    int width;
    const char* hint;
    int row;
    int col;
    std::string CoverDetails::*value;
};

// In the order they are edited.
extern const std::array<CoverField, 6> kCoverFields;

// Every detail blank, padded to its width, as the questions start when
// nothing is remembered.
CoverDetails default_cover();

// Every detail padded with blanks to its width (cut to it when longer).
void pad_cover(CoverDetails& cover);

// Every detail without its trailing blanks.
void trim_cover(CoverDetails& cover);

// The details of the last print are remembered in the help directory, in
// the file HPATH + kRememberedCover: a first line naming the format and its
// version, then one line NAME=value per detail (code page 437 bytes).
inline constexpr const char* kRememberedCover = "cover.hlp";

struct RememberedCover {
    std::optional<CoverDetails> details;  // trimmed; none when there are none to use
    std::string warning;                  // why a file that is there is not used, or ""
};

// The remembered details of the help directory HPATH (a prefix: "" for the
// current directory, or a folder ending in '/'). A missing file gives none;
// a damaged, unreadable or newer-version file gives none with a warning.
// Never throws.
RememberedCover load_remembered_cover(const std::string& HPATH);
std::optional<CoverDetails> read_remembered_cover(const std::string& HPATH);

// Remembers `cover` (trimmed) for the next print, replacing the file whole.
// Throws SystemError naming the file when it cannot be written.
void remember_cover(const std::string& HPATH, const CoverDetails& cover);

}  // namespace tipsmith
