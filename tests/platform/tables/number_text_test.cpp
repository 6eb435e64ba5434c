/*
 * Checks that STR right-aligns an integer in the given width, fills the width with stars when the
 * digits and sign do not fit (-50 needs 3 places, not 2), and gives empty text for a width of zero
 * or less.
 */
#include "platform/tables/number_text.h"

#include <gtest/gtest.h>

namespace tipsmith {
namespace {

TEST(Str, RightAlignsAndStarsWhatDoesNotFit) {
    EXPECT_EQ(STR(7, 4), "   7");
    EXPECT_EQ(STR(9999, 4), "9999");
    EXPECT_EQ(STR(10000, 4), "****");
    EXPECT_EQ(STR(0, 3), "  0");
    EXPECT_EQ(STR(-5, 3), " -5");
    EXPECT_EQ(STR(-50, 2), "**");
    EXPECT_EQ(STR(1, 0), "");
    EXPECT_EQ(STR(1, -3), "");
}

}  // namespace
}  // namespace tipsmith
