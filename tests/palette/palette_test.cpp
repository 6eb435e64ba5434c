/*
 * Checks how DISKATTRIB turns the palette file into display state, and how that state reaches the
 * compiled help database. A read takes up to seven attribute bytes from palette.hlp, fills any
 * slot the file lacks from the built-in palette, and may rewrite the file. The slots then give
 * HELP_COL through NOTOCHAR, and slot 5 gives DEF_ATTR and HEAD_TAG. When slot 5 differs from the
 * body attribute HELP.DAT was tagged with, the unpainted text cells are recoloured while an
 * updating box is on screen. Each test works in its own HelpDir, whose runtime, console backend
 * and work areas the calls share.
 */
#include "palette/palette.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../helpdb/help_dir.h"
#include "help_database/help_dat.h"
#include "platform/console/keys.h"
#include "support/byte_strings.h"

namespace tipsmith {
namespace {

using testing::bytes;
using testing::coloured;
using testing::HelpDir;
using testing::padded;
using testing::plain;

// Copies the given values into the front of a zeroed seven-slot array, so a shorter list leaves
// the remaining slots at 0; every caller here passes exactly seven.
std::array<int, 7> attrs(std::initializer_list<int> v) {
    std::array<int, 7> a{};
    std::copy(v.begin(), v.end(), a.begin());
    return a;
}

TEST(Notochar, SpellsAttributeBytes) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "N/N"},     {7, "W/N"},       {126, "GR+/W"}, {244, "R*/W"},  {255, "W+*/W"},
        {128, "N*/N"},  {113, "B/W"},     {94, "GR+/RB"}, {63, "W+/BG"},  {31, "W+/B"},
        {0x2C, "R+/G"}, {0x5D, "RB+/RB"}, {0x19, "B+/B"}, {0x6A, "G+/GR"}};
    for (const auto& [attr, spec] : cases) EXPECT_EQ(NOTOCHAR(attr), spec) << attr;
}

// A missing, empty or mark-only file gives the built-in palette, and that palette is written out.
// A short file fills the rest from the built-in palette and is rewritten. A seventh byte of 26
// counts as the end mark, so slot 6 keeps the built-in 7. Files with seven real bytes are left as
// they are, even without a mark or with extra bytes.
TEST(Diskattrib, ReadsThePaletteFileByItsRules) {
    struct Case {
        const char* what;
        std::string file;  // "" with `missing` for no file
        bool missing;
        std::array<int, 7> slots;
        std::string file_after;
    };
    // Seven built-in attributes followed by the end mark 26; slot 5, 126, is the help-body
    // attribute the database starts tagged with.
    const std::string builtin = bytes({113, 94, 127, 111, 63, 126, 7, 26});
    const std::vector<Case> cases = {
        {"no file", "", true, attrs({113, 94, 127, 111, 63, 126, 7}), builtin},
        {"empty file", "", false, attrs({113, 94, 127, 111, 63, 126, 7}), builtin},
        {"three bytes", bytes({1, 2, 3}), false, attrs({1, 2, 3, 111, 63, 126, 7}),
         bytes({1, 2, 3, 111, 63, 126, 7, 26})},
        {"black on green body and background", bytes({1, 2, 3, 4, 5, 32, 32, 26}), false,
         attrs({1, 2, 3, 4, 5, 32, 32}), bytes({1, 2, 3, 4, 5, 32, 32, 26})},
        {"seven bytes without the mark", bytes({1, 2, 3, 4, 5, 6, 9}), false,
         attrs({1, 2, 3, 4, 5, 6, 9}), bytes({1, 2, 3, 4, 5, 6, 9})},
        {"seventh byte 26 is taken for the mark", bytes({1, 2, 3, 4, 5, 6, 26}), false,
         attrs({1, 2, 3, 4, 5, 6, 7}), bytes({1, 2, 3, 4, 5, 6, 7, 26})},
        {"bytes past the seventh ignored", bytes({1, 2, 3, 4, 5, 6, 9, 8, 7, 26}), false,
         attrs({1, 2, 3, 4, 5, 6, 9}), bytes({1, 2, 3, 4, 5, 6, 9, 8, 7, 26})},
        {"end mark only", bytes({26}), false, attrs({113, 94, 127, 111, 63, 126, 7}), builtin},
    };
    // A fresh HelpDir per case, so no file or state carries over between cases.
    for (const Case& c : cases) {
        HelpDir d;
        if (!c.missing) d.write("palette.hlp", c.file);
        DISKATTRIB(d.rt, RW::kRead);
        EXPECT_EQ(d.rt.display.HELP_ATTR, c.slots) << c.what;
        EXPECT_EQ(d.read("palette.hlp"), c.file_after) << c.what;
        // DEF_ATTR and HEAD_TAG both follow slot 5, the help-body attribute.
        EXPECT_EQ(d.rt.display.DEF_ATTR, c.slots[5]) << c.what;
        EXPECT_EQ(d.rt.display.HEAD_TAG, head_tag(static_cast<std::uint8_t>(c.slots[5]))) << c.what;
        for (int s = 0; s < 7; ++s)
            EXPECT_EQ(d.rt.display.HELP_COL[s], NOTOCHAR(c.slots[s])) << c.what << " slot " << s;
    }
}

// The name is matched without regard to case, and the read leaves the upper-case file as the only
// one, creating no lower-case copy.
TEST(Diskattrib, FindsThePaletteFileInAnyCase) {
    HelpDir d;
    d.write("PALETTE.HLP", bytes({9, 9, 9, 9, 9, 9, 9, 26}));
    DISKATTRIB(d.rt, RW::kRead);
    EXPECT_EQ(d.rt.display.HELP_ATTR, attrs({9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(d.files(), std::vector<std::string>{"PALETTE.HLP"});
}

// The third argument loads the built-in palette without touching the disk. HEAD_TAG is '#', attr,
// '$', attr, '$', and 126 is '~', hence "#~$~$".
TEST(Diskattrib, TheBuiltinPaletteReadsAndWritesNothing) {
    HelpDir d;
    DISKATTRIB(d.rt, RW::kRead, true);
    EXPECT_TRUE(d.files().empty());
    d.write("palette.hlp", bytes({1, 2}));
    DISKATTRIB(d.rt, RW::kRead, true);
    EXPECT_EQ(d.read("palette.hlp"), bytes({1, 2}));
    EXPECT_EQ(d.rt.display.HELP_ATTR, attrs({113, 94, 127, 111, 63, 126, 7}));
    EXPECT_EQ(d.rt.display.HEAD_TAG, "#~$~$");
}

TEST(Diskattrib, SavingRewritesTheFileAndDerivesTheStateAgain) {
    HelpDir d;
    d.write("palette.hlp", bytes({1, 2, 3, 4, 5, 6, 7, 26}));
    DISKATTRIB(d.rt, RW::kRead);
    struct stat before {};
    ::stat(d.path("palette.hlp").c_str(), &before);
    DISKATTRIB(d.rt, RW::kWrite);  // nothing changed: still written anew
    struct stat after {};
    ::stat(d.path("palette.hlp").c_str(), &after);
    // A new inode shows the file was replaced by a new one rather than written in place.
    EXPECT_NE(before.st_ino, after.st_ino);

    d.rt.display.HELP_ATTR[5] = 31;
    d.rt.display.HELP_ATTR[0] = 300;  // only the low byte is kept
    DISKATTRIB(d.rt, RW::kWrite);
    // Only the low byte of 300 is written: 300 - 256 = 44. The derived fields are rebuilt from the
    // new slot 5, 31.
    EXPECT_EQ(d.read("palette.hlp"), bytes({44, 2, 3, 4, 5, 31, 7, 26}));
    EXPECT_EQ(d.rt.display.HELP_ATTR, attrs({44, 2, 3, 4, 5, 31, 7}));
    EXPECT_EQ(d.rt.display.HELP_COL[5], "W+/B");
    EXPECT_EQ(d.rt.display.DEF_ATTR, 31);
    EXPECT_EQ(d.rt.display.HEAD_TAG, bytes({'#', 31, '$', 31, '$'}));
}

TEST(Diskattrib, MonochromeReplacesTheColoursButNotTheDefaultAttribute) {
    HelpDir d;
    d.rt.settings.MONO = true;
    d.write("palette.hlp", bytes({1, 2, 3, 4, 5, 32, 7}));
    DISKATTRIB(d.rt, RW::kRead);
    // In monochrome, slots 0, 1, 2 and 5 become 112 (N/W) and slots 3, 4 and 6 become 7 (W/N),
    // whatever the file holds. DEF_ATTR still takes the file's 32, a blank, which gives the head
    // tag "# $ $".
    EXPECT_EQ(d.rt.display.HELP_ATTR, attrs({112, 112, 112, 7, 7, 112, 7}));
    EXPECT_EQ(d.rt.display.HELP_COL,
              (std::array<std::string, 7>{"N/W", "N/W", "N/W", "W/N", "W/N", "N/W", "W/N"}));
    EXPECT_EQ(d.rt.display.DEF_ATTR, 32);
    EXPECT_EQ(d.rt.display.HEAD_TAG, "# $ $");
}

class Retag : public ::testing::Test {
  protected:
    // A database compiled with the built-in help-body attribute 126, with
    // cells painted 31, 126 with blink (254) and plain 126 on one line.
    void SetUp() override {
        ASSERT_EQ(d.compile("#$$One\r\n" + padded("paint", 78) +
                            bytes({31, '"', 254, '"', 126, '!'}) + "\r\n#$$Two\r\nplain\r\n"),
                  "");
        ASSERT_TRUE(MIXHEAD(d.rt, "help.dat", true));
        before = d.records("HELP.DAT");
        // Three index records come first, followed by the four text lines: the One header, the
        // painted line, the Two header and the plain line.
        ASSERT_EQ(before.size(), 7u);
    }

    // Writes the built-in palette with only the help-body slot replaced, so a read changes nothing
    // but the body attribute.
    void set_body(int attr) {
        std::string p = bytes({113, 94, 127, 111, 63, attr, 7, 26});
        d.write("palette.hlp", p);
    }

    HelpDir d;
    std::vector<std::string> before;
};

TEST_F(Retag, ANewHelpBodyAttributeRecoloursTheUnpaintedCells) {
    set_body(31);
    d.con.say(12, 20, "underneath");
    Screen screen = d.con.screen();
    DISKATTRIB(d.rt, RW::kRead);

    std::vector<std::string> after = d.records("HELP.DAT");
    ASSERT_EQ(after.size(), 7u);
    // The recolouring pass touches only text records; the index records stay byte for byte.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(after[r], before[r]) << "index record " << r + 1;
    EXPECT_EQ(after[3], coloured("#$$One", "", "", 31));
    // The painted 31 stays, 254 (126 blinking) stays, 126 becomes 31.
    EXPECT_EQ(after[4], coloured("paint", bytes({31, 31, -2, -2, 31}), "", 31));
    EXPECT_EQ(after[5], coloured("#$$Two", "", "", 31));
    EXPECT_EQ(after[6], coloured("plain", "", "", 31));
    EXPECT_EQ(d.read("HELP.DAT")[96], '\0') << "the guard stays";
    // The rewrite leaves a backup, HELP.DAT.~1~, beside the database.
    EXPECT_EQ(d.files(), (std::vector<std::string>{"HELP.DAT", "HELP.DAT.~1~", "HELP.TXT",
                                                   "palette.hlp"}));

    // The box was on screen while the file was rewritten, and is gone again.
    EXPECT_NE(d.backend.last_presented.row_text(12).find("U P D A T I N G"), std::string::npos);
    EXPECT_NE(d.backend.last_presented.row_text(14).find("H E L P   F I L E"), std::string::npos);
    EXPECT_EQ(d.backend.last_presented.at(11, 20).attr, 0x4E) << "GR+/R";
    // The last presented frame still shows the box, but the console's cells match the snapshot
    // taken before the load, text "underneath" included.
    EXPECT_TRUE(d.con.screen().cells == screen.cells);
}

TEST_F(Retag, MonochromeDrawsTheBoxInWhiteOnBlack) {
    set_body(31);
    d.rt.settings.MONO = true;
    DISKATTRIB(d.rt, RW::kRead);
    // Monochrome draws the box at 0x07 instead of 0x4E, while the recolour still uses the
    // palette's 31.
    EXPECT_EQ(d.backend.last_presented.at(11, 20).attr, 0x07);
    EXPECT_EQ(d.records("HELP.DAT")[6], coloured("plain", "", "", 31));
}

TEST_F(Retag, AMatchingTagLeavesTheFileAlone) {
    set_body(126);
    struct stat st {};
    ::stat(d.path("HELP.DAT").c_str(), &st);
    DISKATTRIB(d.rt, RW::kRead);
    struct stat st2 {};
    ::stat(d.path("HELP.DAT").c_str(), &st2);
    // The same inode and no frame presented show that a matching tag causes neither a rewrite nor
    // a box.
    EXPECT_EQ(st.st_ino, st2.st_ino);
    EXPECT_EQ(d.backend.presents, 0);
}

TEST_F(Retag, SavingAPaletteRetagsAndTheBuiltinLoadDoesNot) {
    d.rt.display.HELP_ATTR = attrs({113, 94, 127, 111, 63, 47, 7});
    DISKATTRIB(d.rt, RW::kWrite);
    EXPECT_EQ(d.records("HELP.DAT")[6], coloured("plain", "", "", 47));

    DISKATTRIB(d.rt, RW::kRead, true);  // the program's own help: 126
    // The built-in load leaves HELP.DAT tagged 47 even though its own body attribute, 126,
    // differs.
    EXPECT_EQ(d.records("HELP.DAT")[6], coloured("plain", "", "", 47));
    EXPECT_EQ(d.records("HELP.DAT")[4], coloured("paint", bytes({31, 31, -2, -2, 47}), "", 47));
}

TEST_F(Retag, APaletteThatCannotBeWrittenChangesNothingElse) {
    DISKATTRIB(d.rt, RW::kRead);
    const DisplayState state = d.rt.display;
    std::filesystem::remove(d.path("palette.hlp"));
    std::filesystem::create_directory(d.path("palette.hlp"));  // cannot be replaced by a file
    d.rt.display.HELP_ATTR = attrs({113, 94, 127, 111, 63, 47, 7});
    // A directory at the palette path makes the save fail before HELP.DAT is touched.
    EXPECT_FALSE(save_palette(d.rt));
    EXPECT_EQ(d.records("HELP.DAT"), before);
    // HELP_ATTR keeps the caller's new slots, but HELP_COL, DEF_ATTR and HEAD_TAG stay as the last
    // successful read derived them.
    EXPECT_EQ(d.rt.display.HELP_ATTR, attrs({113, 94, 127, 111, 63, 47, 7}));
    EXPECT_EQ(d.rt.display.HELP_COL, state.HELP_COL);
    EXPECT_EQ(d.rt.display.DEF_ATTR, 126);
    EXPECT_EQ(d.rt.display.HEAD_TAG, state.HEAD_TAG);

    std::filesystem::remove(d.path("palette.hlp"));
    // Once the directory is gone, the same state saves, and the re-tag follows.
    EXPECT_TRUE(save_palette(d.rt));
    EXPECT_EQ(d.read("palette.hlp"), bytes({113, 94, 127, 111, 63, 47, 7, 26}));
    EXPECT_EQ(d.records("HELP.DAT")[6], coloured("plain", "", "", 47));
}

TEST_F(Retag, BackAndForthKeepsThePaintedCells) {
    set_body(31);
    DISKATTRIB(d.rt, RW::kRead);
    set_body(126);
    DISKATTRIB(d.rt, RW::kRead);
    // Cells painted 31 took the default when it was 31: that is the pass's rule.
    EXPECT_EQ(d.records("HELP.DAT")[4], coloured("paint", bytes({126, 126, -2, -2, 126}), "", 126));
    EXPECT_EQ(d.records("HELP.DAT")[3], before[3]);
}

TEST_F(Retag, AHeldDatabaseGoesToTheHandlersAndStaysAsItWas) {
    struct Recorder : ErrorRouter {
        bool handle(const SystemError& e) override {
            neterr = e.neterr;
            ++calls;
            return false;
        }
        bool neterr = false;
        int calls = 0;
    } router;
    d.rt.errors = &router;
    set_body(31);
    d.areas.USE(d.path("HELP.DAT"));  // held in a work area: exclusive
    std::string held = d.read("HELP.DAT");
    DISKATTRIB(d.rt, RW::kRead);
    // The handler is called once and returns false, so the rewrite is given up and HELP.DAT stays
    // byte for byte as it was. The palette state still follows the file, with DEF_ATTR 31.
    EXPECT_EQ(router.calls, 1);
    EXPECT_EQ(d.read("HELP.DAT"), held);
    EXPECT_EQ(d.rt.display.DEF_ATTR, 31);
}

// Saving writes HELP.DAT too: in the utility (with error handlers) its
// re-tag waits for a holder as help does. Given up, the palette is saved
// and HELP.DAT is as it was; the next save re-tags it.
TEST_F(Retag, SavingWaitsForAHolderAsHelpDoes) {
    struct Quiet : ErrorRouter {
        bool handle(const SystemError&) override { return ++calls, false; }
        int calls = 0;
    } router;
    d.rt.errors = &router;
    DISKATTRIB(d.rt, RW::kRead);
    d.areas.USE(d.path("HELP.DAT"));  // held in a work area: exclusive
    d.rt.display.HELP_ATTR = attrs({113, 94, 127, 111, 63, 47, 7});
    // The five scripted timeouts account for the 5,000 ms on the scripted clock; the Esc that
    // follows gives up the wait.
    d.backend.keys(std::vector<int>(5, ScriptedBackend::kTimeout));
    d.backend.keys({key::kEsc});
    EXPECT_TRUE(save_palette(d.rt));
    EXPECT_EQ(d.backend.clock_ms, 5'000);
    EXPECT_EQ(d.backend.last_presented.text(11, 29, 21), "HELP file unavailable");
    EXPECT_EQ(d.read("palette.hlp"), bytes({113, 94, 127, 111, 63, 47, 7, 26}));
    EXPECT_EQ(d.records("HELP.DAT"), before);
    // The wait goes through the on-screen prompt; the error router is never called.
    EXPECT_EQ(router.calls, 0);

    d.areas.close();
    EXPECT_TRUE(save_palette(d.rt));
    // The clock does not move, so a free database is re-tagged without any wait.
    EXPECT_EQ(d.backend.clock_ms, 5'000);
    EXPECT_EQ(d.records("HELP.DAT")[6], coloured("plain", "", "", 47));
}

}  // namespace
}  // namespace tipsmith
