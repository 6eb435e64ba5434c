/*
 * Checks the conversion between "fore/back" colour pairs and attribute bytes, and how a
 * comma-separated spec of five pairs updates a ColourSet. A '+' sets the bright bit and a '*' sets
 * bit 7, as "W/N*" giving 0x87 shows; letters are matched without regard to case.
 */
#include "platform/console/colour_spec.h"

#include <gtest/gtest.h>

namespace tipsmith {
namespace {

TEST(ColourSpec, PairsToAttributes) {
    struct Case {
        const char* pair;
        int attr;
    } cases[] = {
        {"W/N", 0x07},  {"N/W", 0x70},    {"W+/BG", 0x3F}, {"GR+/RB", 0x5E},
        {"B/W", 0x71},  {"W+*/BG", 0xBF}, {"W/N*", 0x87},  {"R+/BG", 0x3C},
        {"N+/N", 0x08}, {"N", 0x00},      {"gr+/b", 0x1E}, {"", 0x00},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_colour_pair(c.pair), c.attr) << c.pair;
}

TEST(ColourSpec, EmptyAndMissingPairs) {
    ColourSet start;
    start.attr = {0x1F, 0x2E, 0x03, 0x04, 0x5A};
    // An empty spec yields a default ColourSet rather than keeping the starting colours.
    EXPECT_EQ(apply_colour_spec(start, ""), ColourSet{});
    // An empty pair keeps its colour; a missing fifth takes the second.
    auto s = apply_colour_spec(start, "W+/R,,N/W");
    EXPECT_EQ(s.attr[0], 0x4F);
    EXPECT_EQ(s.attr[1], 0x2E);
    EXPECT_EQ(s.attr[2], 0x70);
    EXPECT_EQ(s.attr[3], 0x04);
    EXPECT_EQ(s.attr[4], 0x2E);
    // All five given: the fifth is its own.
    EXPECT_EQ(apply_colour_spec(start, "W/N,N/W,N,N,GR/B").attr[4], 0x16);
}

TEST(ColourSpec, SpecRoundTripsEveryAttribute) {
    for (int a = 0; a < 256; ++a)
        EXPECT_EQ(parse_colour_pair(colour_pair(static_cast<std::uint8_t>(a))), a) << a;
    ColourSet set;
    set.attr = {0x9F, 0x2E, 0x03, 0x84, 0x5A};
    EXPECT_EQ(apply_colour_spec(ColourSet{}, colour_spec(set)), set);
}

}  // namespace
}  // namespace tipsmith
