#include "shell/title_screen.h"

#include <gtest/gtest.h>

#include "cells/screen_primitives.h"
#include "runtime/command_line.h"
#include "shell/hlputil.h"
#include "shell/main_menu.h"
#include "shell_fixture.h"
#include "support/screen_picture.h"

namespace tipsmith {
namespace {

using testing::attrs;
using testing::picture;
using testing::ShellFixture;

Cell image_cell(const std::string& image, int r, int c) {
    const std::size_t i = static_cast<std::size_t>(r * kCols + c) * 2;
    return Cell{static_cast<std::uint8_t>(image[i]), static_cast<std::uint8_t>(image[i + 1])};
}

// Compares the screen with rows 0 to 24 of the image, leaving out the
// version number the start-up writes at row 20, columns 72 to 75.
void expect_image_on_screen(const Screen& s, const std::string& image) {
    int differences = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            if (r == 20 && c >= 72 && c <= 75) continue;
            if (!(s.at(r, c) == image_cell(image, r, c)) && differences++ < 5)
                ADD_FAILURE() << "cell " << r << "," << c << " differs from the image";
        }
    EXPECT_EQ(differences, 0);
}

TEST(TitleImage, GeneratedFileHasTheLabelsWhereTheMenuHighlightsThem) {
    const std::string image = ShellFixture::image();
    ASSERT_EQ(image.size(), kImageBytes);
    for (int k = 1; k <= 7; ++k) {
        std::string label;
        for (int c = 62; c <= 77; ++c) {
            label += static_cast<char>(image_cell(image, 2 * k, c).ch);
            EXPECT_EQ(image_cell(image, 2 * k, c).attr, 0x4F) << "label " << k;
        }
        EXPECT_EQ(label, kMainMenuOptions[k - 1].label);
        // The frames are the full blocks the menu draws for an option it leaves.
        EXPECT_EQ(image_cell(image, 2 * k - 1, 61), (Cell{0xDB, 0x08})) << k;
        EXPECT_EQ(image_cell(image, 2 * k, 78), (Cell{0xDB, 0x08})) << k;
    }
    std::string version;
    for (int c = 64; c < 71; ++c) version += static_cast<char>(image_cell(image, 20, c).ch);
    EXPECT_EQ(version, "Version");
    for (int k = 1; k <= 4; ++k) {
        const std::string strip = title_strip(image, k);
        ASSERT_EQ(strip.size(), kStripBytes);
        EXPECT_NE(strip[2], ' ') << "strip " << k << " begins with a key";
    }
}

TEST(TitleImage, PanelsAreTwentyBySixCellsOfTheImage) {
    const std::string image = ShellFixture::image();
    const std::string panel = BUILDPANEL(image, 3, 1);  // rows 6-11, columns 60-79
    ASSERT_EQ(panel.size(), 240u);
    EXPECT_EQ(panel.substr(0, 2), image.substr((6 * 80 + 60) * 2, 2));
    EXPECT_EQ(panel.substr(200, 40), image.substr((11 * 80 + 60) * 2, 40));
}

struct StartUp : ShellFixture {
    void start(std::vector<std::string> words) {
        line = CommandLine::from_words(words);
        started = start_up(rt, line);
    }
    CommandLine line;
    Started started{true, "not set"};
};

TEST_F(StartUp, FragOffShowsTheWholeImageAtOnce) {
    install_image();
    start({"FRAG=OFF"});
    expect_image_on_screen(con.screen(), image());
    EXPECT_EQ(backend.presents, 0);
    EXPECT_TRUE(backend.tones.empty());
    EXPECT_EQ(started.OPENSCREEN, image());
    EXPECT_FALSE(started.HLP_READ);
}

TEST_F(StartUp, AnimationSlidesFifteenPanelsAndEndsOnTheImage) {
    install_image();
    start({});
    expect_image_on_screen(con.screen(), image());
    // 18 steps for each panel of the top row, 13, 7 and 1 for the rows below.
    EXPECT_EQ(backend.frames.size(), 4u * 18 + 4 * 13 + 4 * 7 + 3);
    EXPECT_EQ(backend.clock_ms, static_cast<long long>(backend.frames.size()) * kPanelStepMs);
    // The first step shows panel (0, 0) on its way, at row 18, column 57.
    EXPECT_EQ(backend.frames.front().at(18, 57), image_cell(image(), 0, 0));
    // Row 24 is not part of any panel until the end.
    EXPECT_EQ(backend.frames.back().at(24, 1), (Cell{' ', 7}));
}

TEST_F(StartUp, VersionCursorAndSwitches) {
    install_image();
    // A console starts with the status display on and menus stopping at their ends.
    ASSERT_TRUE(con.status_display());
    ASSERT_FALSE(con.menu_wrap());
    start({"FRAG=OFF"});
    EXPECT_FALSE(con.status_display());
    EXPECT_TRUE(con.menu_wrap());
    EXPECT_EQ(con.screen().text(20, 64, 12), "Version 1.00");
    EXPECT_EQ(attrs(con.screen(), 20, 72, 4), (std::vector<int>(4, 0x0F)));
    EXPECT_FALSE(CURSON(con));
    EXPECT_TRUE(areas.deleted_hidden());
    EXPECT_EQ(rt.settings.HPATH, "");
    // Without a help database the palette is loaded alone (and made when missing).
    EXPECT_TRUE(exists("palette.hlp"));
}

struct MissingImage {
    const char* name;
    std::size_t bytes;  // npos: no file at all
};

TEST_F(StartUp, MissingShortOrTruncatedImageGivesTheTextTitleToneAndBox) {
    const std::vector<MissingImage> cases{
        {"no file", std::string::npos}, {"title only", 4000}, {"truncated", 101}, {"empty", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "tipsmith.bin");
        if (c.bytes != std::string::npos) install_image(c.bytes);
        backend.tones.clear();
        backend.frames.clear();
        backend.keys({' '});
        start({"FRAG=OFF"});
        EXPECT_EQ(backend.tones, (std::vector<ToneRecord>{{100, 2}}));
        ASSERT_EQ(backend.frames.size(), 1u);  // the box, waiting for its key
        const Screen& box = backend.frames.front();
        EXPECT_EQ(box.text(12, 26, 25), "File TIPSMITH.BIN missing");
        EXPECT_EQ(box.text(14, 26, 25), " Tap <space> to continue ");
        EXPECT_EQ(backend.pending(), 0u);
        EXPECT_TRUE(started.OPENSCREEN.empty());
        // The text title is back once the box closes.
        EXPECT_NE(con.screen().text(12, 26, 25), "File TIPSMITH.BIN missing");
        EXPECT_EQ(picture(con.screen(), 16, 0, 21, 59),
                  " ╔═════════════════════════════════════════════════════════╗\n"
                  " ║   Write a virtually unlimited amount of on-screen help  ║\n"
                  " ║ using your preferred ASCII text processor, then use the ║\n"
                  " ║ Tipsmith colour editor to introduce full color and the  ║\n"
                  " ║ TIPSMTH.OBJ file to incorporate it in your application. ║\n"
                  " ╚═════════════════════════════════════════════════════════╝");
        EXPECT_EQ(con.screen().text(0, 60, 20), "┌──────────────────┐");
        EXPECT_EQ(con.screen().text(16, 60, 20), "└──────────────────┘");
        EXPECT_EQ(con.screen().text(14, 62, 16), "      Quit      ");
        EXPECT_EQ(attrs(con.screen(), 14, 62, 1), (std::vector<int>{0x0F}));
        EXPECT_EQ(con.screen().text(7, 0, 8), "  ██│   ");  // the banner
    }
}

TEST_F(StartUp, MonoUsesTheTextTitleWithoutToneWhenTheImageIsThere) {
    install_image();
    start({"MONO=ON"});
    EXPECT_TRUE(backend.tones.empty());
    EXPECT_TRUE(started.OPENSCREEN.empty());
    EXPECT_EQ(con.screen().text(20, 64, 12), "Version 1.00");
}

}  // namespace
}  // namespace tipsmith
