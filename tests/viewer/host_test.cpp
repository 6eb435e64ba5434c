/*
 * Checks read_help_options against a table of cases. Each case gives the words a host passes,
 * whether its console is colour, and the Settings fields expected. Any field a case leaves unnamed
 * must keep its Want default.
 */
#include "viewer/host.h"

#include <gtest/gtest.h>

namespace tipsmith {
namespace {

// These defaults are what an empty word list on a colour console gives, as the first case shows.
struct Want {
    bool MONO = false;
    std::string HPATH = {};
    bool EXPLODE = true;
    double EXPL_IN = 1, EXPL_DL = 5;
    bool SHADOW = true;
    bool NO_FRAGMEN = false;
    bool MOUSE = true;
};

// Read as the utility reads them, but only whole words are options: a
// host's own words that contain one of ours are left alone.
TEST(HostOptions, ReadInWholeWords) {
    struct Case {
        std::vector<std::string> words;
        bool colour;
        Want want;
    };
    // Traced from the cases: only the whole word PATH sets HPATH, whatever its order with
    // REPORTPATH. An unreadable number reads as 0, and '-2.5z' reads as -2.5. A step of 0.0001
    // rises to 0.5, and a delay of 99999999 falls to 25. PATH is read as the tenth word, but not
    // when 'a b' comes first.
    const Case cases[] = {
        {{}, true, {}},
        {{}, false, {.MONO = true}},
        {{"path=help/"}, true, {.HPATH = "help/"}},
        {{"PATHS"}, true, {}},
        {{"frag=off", "MONO=on"}, true, {.MONO = true, .NO_FRAGMEN = true}},
        {{"MONO=OFF"}, false, {}},
        {{"EXPLINCR=3", "EXPLSPEED=0"}, true, {.EXPL_IN = 3, .EXPL_DL = 0}},
        {{"EXPLINCR=x", "EXPLSPEED=-2.5z"}, true, {.EXPL_IN = 0, .EXPL_DL = -2.5}},
        {{"SHADOW=OFFICE", "EXPLODE=OFF"}, true, {.EXPLODE = false, .SHADOW = false}},
        {{"SHADOW="}, true, {}},
        {{"MOUSE=OFF"}, true, {.MOUSE = false}},
        {{"NOMOUSE=OFF"}, true, {}},
        {{"XFRAG=OFF"}, true, {}},
        {{"REPORTPATH=/var/reports/"}, true, {}},
        {{"REPORTPATH=/r/", "path=/x/"}, true, {.HPATH = "/x/"}},
        {{"path=/x/", "REPORTPATH=/r/"}, true, {.HPATH = "/x/"}},
        {{"NOMONO=ON", "MONO=OFF", "BIGSHADOW=OFF"}, false, {}},
        {{"EXPLODE=OFF", "MYEXPLODE=ON"}, true, {.EXPLODE = false}},
        {{"XEXPLINCR=3", "NOEXPLSPEED=0"}, true, {}},
        {{"mono=on=yes", "PATH=a=b/"}, true, {.MONO = true, .HPATH = "a=b/"}},
        {{"a b", "c", "d", "e", "f", "g", "h", "i", "j", "PATH=late/"}, true, {}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "PATH=tenth/"}, true, {.HPATH = "tenth/"}},
        // Steps and delays that would keep a window opening for long are held.
        {{"EXPLINCR=0.0001", "EXPLSPEED=99999999"}, true, {.EXPL_IN = 0.5, .EXPL_DL = 25}},
        {{"EXPLINCR=0.7", "EXPLSPEED=25"}, true, {.EXPL_IN = 0.7, .EXPL_DL = 25}},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& w : c.words) trace += w + " ";
        // The words, joined with spaces, name the failing case in the gtest output.
        SCOPED_TRACE(trace);
        const Settings s = read_help_options(c.words, c.colour);
        EXPECT_EQ(s.MONO, c.want.MONO);
        EXPECT_EQ(s.HPATH, c.want.HPATH);
        EXPECT_EQ(s.EXPLODE, c.want.EXPLODE);
        EXPECT_EQ(s.EXPL_IN, c.want.EXPL_IN);
        EXPECT_EQ(s.EXPL_DL, c.want.EXPL_DL);
        EXPECT_EQ(s.SHADOW, c.want.SHADOW);
        EXPECT_EQ(s.NO_FRAGMEN, c.want.NO_FRAGMEN);
        EXPECT_EQ(s.MOUSE, c.want.MOUSE);
    }
}

}  // namespace
}  // namespace tipsmith
