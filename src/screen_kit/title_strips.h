#pragma once
// The title image file, tipsmith.bin: the 25 x 80 title screen as cells,
// then four two-row strips (screen rows 23 and 24) of key legends that the
// capture import shows. A file shorter than kImageBytes is not used.
#include <cstddef>
#include <string>
#include <string_view>

namespace tipsmith {

constexpr std::size_t kTitleBytes = 4000;
constexpr std::size_t kStripBytes = 320;
constexpr std::size_t kImageBytes = kTitleBytes + 4 * kStripBytes;
constexpr std::string_view kImageFile = "tipsmith.bin";

// Strip k (1 to 4) of a loaded image (OPENSCREEN); "" when the image was
// not loaded.
std::string title_strip(std::string_view OPENSCREEN, int k);

}  // namespace tipsmith
