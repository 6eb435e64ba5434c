/*
 * Tests the hue code, which packs a line's 72 attribute bytes into pairs of an attribute and a run
 * length. ENCRYPTHUE writes one pair per run, or nothing when the whole line is the default.
 * DECRYPTHUE expands the pairs and pads with the default, and decode_hue gives its first 72 bytes.
 * Random round trips show that any line of at most 36 runs fits 72 bytes and comes back intact.
 * The exception is the bytes the code cannot carry: 17 and 119 return as 26 and 13, and 0 and 10
 * are written with 128 added.
 */
#include "helpdb/hue_code.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/byte_strings.h"

namespace tipsmith {
namespace {

using testing::bytes;

constexpr std::uint8_t kDef = 126;

// 72 attributes from (attribute, run length) pairs; the rest in kDef.
std::string runs(std::initializer_list<std::pair<int, int>> parts, std::uint8_t def = kDef) {
    std::string s;
    for (auto [attr, n] : parts) s.append(n, static_cast<char>(attr));
    s.resize(72, static_cast<char>(def));
    return s;
}

TEST(Encrypthue, CodesTheRunsOfALine) {
    struct Case {
        const char* what;
        std::string hues;
        std::uint8_t def;
        std::string code;
    };
    // A count byte is 32 plus the run length: 'h' is 32 + 72, '#' is 32 + 3 and '!' is 32 + 1.
    // Attribute 26 is written as 17 and 13 as 119, while 10 and 0 become 138 and 128. The default
    // runs between other runs get their own pairs.
    const std::vector<Case> cases = {
        {"all default", runs({}), kDef, ""},
        {"one other attribute", runs({{31, 72}}), kDef, bytes({31, 'h'})},
        {"one other attribute, another default", runs({{31, 72}}, 7), 7, bytes({31, 'h'})},
        {"two runs", runs({{31, 10}}), kDef, bytes({31, 32 + 10, 126, 32 + 62})},
        {"attribute 26 first", runs({{26, 3}}), kDef, bytes({17, '#', 126, 32 + 69})},
        {"attribute 13 inside", runs({{126, 5}, {13, 1}}), kDef,
         bytes({126, '%', 119, '!', 126, 32 + 66})},
        {"attribute 0 and 10 take the blink bit", runs({{10, 2}, {0, 1}}), kDef,
         bytes({138, '"', 128, '!', 126, 32 + 69})},
        {"default 26 all default", runs({}, 26), 26, ""},
        {"single run of 26, default other", runs({{26, 72}}), kDef, bytes({17, 'h'})},
        {"last run of one", runs({{126, 71}, {31, 1}}), kDef, bytes({126, 32 + 71, 31, '!'})},
    };
    for (const Case& c : cases) EXPECT_EQ(ENCRYPTHUE(c.hues, c.def), c.code) << c.what;
}

TEST(Encrypthue, ThirtySixRunsFillTheFieldAndSeventyTwoOverflowIt) {
    std::string alternating;
    for (int i = 0; i < 72; ++i) alternating += static_cast<char>(i % 2 ? 31 : 47);
    std::string thirty_six;
    for (int i = 0; i < 36; ++i) thirty_six.append(2, static_cast<char>(i % 2 ? 31 : 47));

    // Thirty-six runs of two cells take 36 pairs, 72 bytes. Alternating single cells make 72 runs
    // and 144 bytes, twice the field.
    EXPECT_EQ(ENCRYPTHUE(thirty_six, kDef).size(), 72u);
    EXPECT_EQ(hue_runs(thirty_six, kDef), 36);
    EXPECT_EQ(ENCRYPTHUE(alternating, kDef).size(), 144u);
    EXPECT_EQ(hue_runs(alternating, kDef), 72);
}

TEST(Decrypthue, DecodesPairsAndPadsWithTheDefault) {
    struct Case {
        const char* what;
        std::string field;
        std::string hues;
    };
    // A count byte below '!' adds nothing (' ' means 0, and byte 10 lies under 32). Trailing
    // blanks are dropped, but a blank attribute inside stays as attribute 32. A last attribute
    // without a count is ignored.
    const std::vector<Case> cases = {
        {"empty", "", runs({})},
        {"blanks only", std::string(72, ' '), runs({})},
        {"h form", bytes({31, 'h'}), runs({{31, 72}})},
        {"mapped characters", bytes({17, '"', 119, '!'}), runs({{26, 2}, {13, 1}})},
        {"trailing blanks dropped", bytes({31, '%', ' ', ' '}), runs({{31, 5}})},
        {"count below one adds nothing", bytes({31, ' ', 47, '"'}), runs({{47, 2}})},
        {"count character under blank", bytes({31, 10, 47, '!'}), runs({{47, 1}})},
        {"missing last count", bytes({31, '"', 47}), runs({{31, 2}})},
        {"a blank run inside", bytes({' ', '#', 31, '!'}), runs({{32, 3}, {31, 1}})},
    };
    for (const Case& c : cases) EXPECT_EQ(DECRYPTHUE(c.field, kDef), c.hues) << c.what;
}

TEST(Decrypthue, KeepsWhatALongCodeGivesBeyondSeventyTwo) {
    // Two 'h' pairs give 144 attributes, and nothing is cut at 72.
    std::string hues = DECRYPTHUE(bytes({31, 'h', 47, 'h'}), kDef);
    ASSERT_EQ(hues.size(), 144u);
    EXPECT_EQ(hues.substr(0, 72), runs({{31, 72}}));
}

TEST(HueCode, RoundTripsEveryLineOfAtMostThirtySixRuns) {
    // A fixed seed makes any failing trial repeat with the same line.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 2000; ++trial) {
        std::uint8_t def = static_cast<std::uint8_t>(1 + rng() % 255);
        // The default starts at 1, so it is never 0. Bytes 10, 17 and 119 are kept out of it, as
        // the loop below keeps them and 0 out of the attributes.
        if (def == 10 || def == 17 || def == 119) def = 126;
        std::string hues;
        int nruns = 1 + static_cast<int>(rng() % 36);
        // Up to 36 runs of 1 to 6 cells, stopping at 72 cells. The resize then cuts or pads with
        // the default, which may merge into the last run, so no line has more than 36 runs.
        for (int r = 0; r < nruns && hues.size() < 72; ++r) {
            int attr;
            do attr = static_cast<int>(rng() % 256);
            while (attr == 0 || attr == 10 || attr == 17 || attr == 119);
            hues.append(1 + rng() % 6, static_cast<char>(attr));
        }
        hues.resize(72, static_cast<char>(def));
        std::string code = ENCRYPTHUE(hues, def);
        ASSERT_LE(code.size(), 72u) << trial;
        ASSERT_EQ(DECRYPTHUE(code, def), hues) << "trial " << trial;
    }
}

TEST(HueCode, AttributesSeventeenAndOneNineteenComeBackAsTwentySixAndThirteen) {
    EXPECT_EQ(DECRYPTHUE(ENCRYPTHUE(runs({{17, 4}, {119, 2}}), kDef), kDef),
              runs({{26, 4}, {13, 2}}));
}

TEST(HueCode, SubstitutionIsFlaggedOnlyWhereAByteCannotBeWritten) {
    // 10 and 0 are flagged because they are written as other bytes. 26 and 13 are not, since their
    // mapped bytes decode back to them.
    EXPECT_TRUE(hue_needs_substitution(runs({{10, 1}}), kDef));
    EXPECT_TRUE(hue_needs_substitution(runs({{0, 1}}), kDef));
    EXPECT_FALSE(hue_needs_substitution(runs({{26, 1}, {13, 1}}), kDef));
    // A whole line in a default of 10 has an empty code: nothing is written.
    EXPECT_FALSE(hue_needs_substitution(runs({}, 10), 10));
    EXPECT_EQ(ENCRYPTHUE(runs({}, 10), 10), "");
}

TEST(DecodeHue, GivesTheFirstSeventyTwoBytesOfDecrypthue) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 3000; ++trial) {
        std::string field;
        // Fields of up to 79 random bytes, a quarter of them with trailing blanks added.
        // DECRYPTHUE may give more than 72 cells, so it is cut to kLineCells for comparison.
        int len = static_cast<int>(rng() % 80);
        for (int i = 0; i < len; ++i) field += static_cast<char>(rng() % 256);
        if (rng() % 4 == 0) field += "   ";
        char out[kLineCells];
        decode_hue(field, kDef, out);
        ASSERT_EQ(std::string(out, kLineCells), DECRYPTHUE(field, kDef).substr(0, kLineCells))
            << ::testing::PrintToString(field);
    }
}

}  // namespace
}  // namespace tipsmith
