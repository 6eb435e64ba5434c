/*
 * Tests how command-line words become Settings through read_options, how ASMCMDLINE assembles the
 * words into one line that ISCMDLINE and CMDLINEARG search, and how number_at_start reads a
 * leading number. The option table starts each case from a Settings whose MONO is the display's
 * mono flag. It compares each field with an expected Settings built by with(), so every case lists
 * only the fields it changes. Matching ignores case and finds a key anywhere in the assembled
 * line. That is why "XFRAG=OFF" and "FRAG=OFFLINE" both switch fragments off.
 */
#include "runtime/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tipsmith {
namespace {

// mono_display is the MONO value before any option is read. It shows that MONO=OFF or an empty
// MONO= leaves a mono display mono.
struct OptionCase {
    std::vector<std::string> words;
    bool mono_display;
    Settings expected;
};

// Builds default Settings, sets MONO to the starting value, then applies change. For example,
// with(same, true) differs from the defaults only in MONO.
Settings with(std::function<void(Settings&)> change, bool mono_default = false) {
    Settings s;
    s.MONO = mono_default;
    change(s);
    return s;
}

TEST(CommandLine, OptionsBecomeSettings) {
    auto same = [](Settings&) {};
    const std::vector<OptionCase> cases{
        {{}, false, with(same)},
        {{}, true, with(same, true)},
        {{"frag=off"}, false, with([](Settings& s) { s.NO_FRAGMEN = true; })},
        {{"XFRAG=OFF"}, false, with([](Settings& s) { s.NO_FRAGMEN = true; })},
        {{"FRAG=OFFLINE"}, false, with([](Settings& s) { s.NO_FRAGMEN = true; })},
        {{"FRAG=ON"}, false, with(same)},
        {{"MONO=OFF"}, true, with(same)},
        {{"MONO="}, true, with(same)},
        {{"Mono=On"}, false, with([](Settings& s) { s.MONO = true; })},
        {{"EXPLINCR=3", "EXPLSPEED=0"}, false, with([](Settings& s) {
             // Numbers are read with number_at_start. Below, "x" gives 0, "-2.5ab" gives -2.5 and
             // "1e3" gives 1 because the exponent is not read.
             s.EXPL_IN = 3;
             s.EXPL_DL = 0;
         })},
        {{"EXPLINCR=x"}, false, with([](Settings& s) { s.EXPL_IN = 0; })},
        {{"EXPLINCR=-2.5ab"}, false, with([](Settings& s) { s.EXPL_IN = -2.5; })},
        {{"EXPLSPEED=1e3"}, false, with([](Settings& s) { s.EXPL_DL = 1; })},
        {{"EXPLODE=off"}, false, with([](Settings& s) { s.EXPLODE = false; })},
        {{"EXPLODE=NO"}, false, with(same)},
        {{"SHADOW=OFFICE"}, false, with([](Settings& s) { s.SHADOW = false; })},
        {{"SHADOW="}, false, with(same)},
        {{"mouse=off"}, false, with([](Settings& s) { s.MOUSE = false; })},
        {{"MOUSE=ON"}, false, with(same)},
        {{"PATH=c:\\help\\"}, false, with([](Settings& s) { s.HPATH = "c:\\help\\"; })},
        {{"path=/tmp/Help/"}, false, with([](Settings& s) { s.HPATH = "/tmp/Help/"; })},
        // An existing directory without its slash is that directory; other
        // names stay plain prefixes.
        {{"PATH=/tmp"}, false, with([](Settings& s) { s.HPATH = "/tmp/"; })},
        {{"PATH=/TMP"}, false, with([](Settings& s) { s.HPATH = "/TMP/"; })},
        {{"PATH=/tmp/no-such-folder-here"}, false, with([](Settings& s) {
             // A name that is not an existing directory is kept as written, with no slash added.
             // The /TMP case above still gains a slash, so the directory test ignores case.
             s.HPATH = "/tmp/no-such-folder-here";
         })},
        {{"EXPLINCR=0.01", "EXPLSPEED=99999999"}, false, with([](Settings& s) {
             // These values are replaced: an increment of 0.01 becomes 0.5 and a speed of 99999999
             // becomes 25. The cases above keep 0 and -2.5 as given.
             s.EXPL_IN = 0.5;
             s.EXPL_DL = 25;
         })},
        {{"PATHS"}, false, with(same)},
        {{"FRAG=OFF MONO=ON"}, false, with([](Settings& s) {
             // A single word can hold two options. Both are found because each key is searched for
             // in the whole assembled line.
             s.NO_FRAGMEN = true;
             s.MONO = true;
         })},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "FRAG=OFF"}, false, with(same)},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "FRAG=OFF"}, false, with([](Settings& s) {
             // Here FRAG=OFF is the tenth word and is read. In the case above it is the eleventh
             // and is ignored, so words past the tenth do not count.
             s.NO_FRAGMEN = true;
         })},
        {{"FRAG=ON", "FRAG=OFF"}, false, with(same)},  // the first occurrence decides
        {{"charset=utf8"}, false, with([](Settings& s) { s.CHARSET = Charset::UTF8; })},
        {{"CHARSET=UTF-8"}, false, with([](Settings& s) { s.CHARSET = Charset::UTF8; })},
        {{"CHARSET=cp437"}, false, with([](Settings& s) { s.CHARSET = Charset::CP437; })},
        {{"CHARSET=437"}, false, with([](Settings& s) { s.CHARSET = Charset::CP437; })},
        {{"CHARSET=LATIN1"}, false, with(same)},
        {{"CHARSET="}, false, with(same)},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& w : c.words) shown += "[" + w + "]";
        CommandLine line = CommandLine::from_words(c.words);
        // MONO is set from the display before read_options, matching how the expected value was
        // built by with().
        Settings s;
        s.MONO = c.mono_display;
        read_options(line, s);
        EXPECT_EQ(s.NO_FRAGMEN, c.expected.NO_FRAGMEN) << shown;
        EXPECT_EQ(s.MONO, c.expected.MONO) << shown;
        EXPECT_EQ(s.EXPLODE, c.expected.EXPLODE) << shown;
        EXPECT_EQ(s.EXPL_IN, c.expected.EXPL_IN) << shown;
        EXPECT_EQ(s.EXPL_DL, c.expected.EXPL_DL) << shown;
        EXPECT_EQ(s.SHADOW, c.expected.SHADOW) << shown;
        EXPECT_EQ(s.HPATH, c.expected.HPATH) << shown;
        EXPECT_EQ(s.CHARSET, c.expected.CHARSET) << shown;
        EXPECT_EQ(s.MOUSE, c.expected.MOUSE) << shown;
    }
}

TEST(CommandLine, AssembledLineAndArguments) {
    // The tab at the start of the second word does not reach the assembled line. Each word is
    // joined with a leading space.
    CommandLine line = CommandLine::from_words({"frag=off", "\tpath=x/"});
    // Before ASMCMDLINE, M_CMD_LINE is empty, so every search fails and CMDLINEARG returns an
    // empty string.
    EXPECT_FALSE(line.ISCMDLINE("FRAG="));  // nothing assembled yet
    EXPECT_EQ(line.CMDLINEARG("FRAG="), "");
    EXPECT_TRUE(line.ASMCMDLINE(line.word_count()));
    EXPECT_EQ(*line.M_CMD_LINE, " frag=off path=x/");
    // ISCMDLINE matches any substring, whatever its case.
    EXPECT_TRUE(line.ISCMDLINE("AG=O"));
    // CMDLINEARG returns the text after the key, in upper case. A key that is absent gives "".
    EXPECT_EQ(line.CMDLINEARG("FRAG="), "OFF");
    EXPECT_EQ(line.CMDLINEARG("PATH="), "X/");
    EXPECT_EQ(line.CMDLINEARG("MONO="), "");

    CommandLine none = CommandLine::from_words({});
    // With no words, ASMCMDLINE returns false and the line stays empty.
    EXPECT_FALSE(none.ASMCMDLINE(0));
    EXPECT_EQ(*none.M_CMD_LINE, "");
}

TEST(CommandLine, NumberAtStart) {
    const std::vector<std::pair<std::string, double>> cases{
        {"3", 3},  {"  12x", 12}, {"-4", -4}, {"+1.5", 1.5},  {".5", 0.5},
        {"x1", 0}, {"", 0},       {"-", 0},   {"1.2.3", 1.2}, {"7e2", 7},
    };
    // number_at_start skips leading spaces, takes an optional sign and digits with at most one
    // point, and stops at the first other character. "1.2.3" gives 1.2, and text with no digits
    // gives 0.
    for (const auto& [text, value] : cases) EXPECT_EQ(number_at_start(text), value) << text;
}

}  // namespace
}  // namespace tipsmith
