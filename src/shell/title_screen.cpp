/*
 * Puts up the title screen, either from the screen image read out of the program's own image file
 * or as a drawn text title. The image is 80 columns of two bytes per cell (160 bytes per row).
 * OPENING either restores it whole or builds it from a 4 x 4 grid of 20 x 6 panels: BUILDPANEL
 * cuts each panel out and MOVEPANEL slides it in. The text title is used on a monochrome setting
 * or when the file is missing or too short.
 */
#include "shell/title_screen.h"

#include <array>

#include "platform/console/cp437.h"
#include "platform/tables/file_names.h"
#include "platform/tables/own_files.h"
#include "screen_kit/frames.h"
#include "screen_kit/window_effects.h"
#include "shell/main_menu.h"

namespace tipsmith {
namespace {

constexpr int VSTART = 18;
constexpr int HSTART = 60;

// Rows 2 to 15 of the text title: the program's name in block letters.
constexpr std::array<std::string_view, 14> kBanner{
    "",
    "",
    "",
    "██████┐ ██┐                             ██┐   ██┐   ██┐",
    "└─██┌─┘ └─┘ ██████┐ ██████┐ ██████████┐ └─┘ ██████┐ ██│",
    "  ██│   ██┐ ██┌─██│ ██┌───┘ ██┌─██┌─██│ ██┐ └─██┌─┘ ██████┐",
    "  ██│   ██│ ██████│ ██████┐ ██│ ██│ ██│ ██│   ██│   ██┌─██│",
    "  ██│   ██│ ██┌───┘ └───██│ ██│ ██│ ██│ ██│   ██│   ██│ ██│",
    "  ██│   ██│ ██│     ██████│ ██│ ██│ ██│ ██│   ████┐ ██│ ██│",
    "  └─┘   └─┘ └─┘     └─────┘ └─┘ └─┘ └─┘ └─┘   └───┘ └─┘ └─┘",
    "",
    "──────────────────────────────────────────────────────────",
    "",
    "",
};

// Rows 16 to 21: the box with the four lines about the program.
constexpr std::array<std::string_view, 4> kAbout{
    "   Write a virtually unlimited amount of on-screen help  ",
    " using your preferred ASCII text processor, then use the ",
    " Tipsmith colour editor to introduce full color and the  ",
    " TIPSMTH.OBJ file to incorporate it in your application. ",
};

}  // namespace

// Panel (h, v) starts 40 bytes per column-step (20 cells) and 960 bytes per row-step (6 rows of
// 160) into the image. For example, (1, 2) starts at byte 1960 and takes 40 bytes from each of six
// rows 160 apart. Rows beyond the image are skipped, and a row near the end may come out shorter.
std::string BUILDPANEL(std::string_view OPENSCREEN, int h, int v) {
    std::string panel;
    panel.reserve(240);
    for (int x = 0; x < 6; ++x) {
        const std::size_t start = 40 * h + 960 * v + 160 * x;
        if (start < OPENSCREEN.size()) panel += OPENSCREEN.substr(start, 40);
    }
    return panel;
}

void MOVEPANEL(Console& con, int h, int v, std::string_view P1, std::string_view P2) {
    int VFIN = 6 * v;
    // A home row or column of 0 becomes 1 on the path. The +1 in HMOVE and VMOVE puts the distance
    // back, so HMOVE is always 60 - 20h and VMOVE always 18 - 6v. The final draw then puts the
    // panel at its true home.
    if (VFIN == 0) VFIN = 1;
    int HFIN = 20 * h;
    if (HFIN == 0) HFIN = 1;
    const int HMOVE = HSTART - HFIN + (HFIN == 1 ? 1 : 0);
    const int VMOVE = VSTART - VFIN + (VFIN == 1 ? 1 : 0);

    // The next panel is laid at the bottom right before the backdrop is saved, so each step
    // restores it underneath the moving panel.
    con.RESTSCREEN(18, 60, 23, 79, P2);
    const std::string TEMP = con.SAVESCREEN(0, 0, kRows - 1, kCols - 1);
    con.RESTSCREEN(18, 60, 23, 79, P1);
    // Columns moved per row. For (1, 1) this is 40 / 12, and X runs from 60 at row 18 to 20 at row
    // 6. On the bottom panel row VMOVE is 0, so the loop runs once, with the panel already at its
    // home column.
    const double AVERAGE = VMOVE > 0 ? static_cast<double>(HMOVE) / VMOVE : 0.0;
    for (int Y = VSTART; Y >= VFIN; --Y) {
        const int X = HFIN + static_cast<int>(AVERAGE * (Y - VFIN));
        // The whole saved screen is put back first so the previous step's copy of the panel
        // disappears.
        con.RESTSCREEN(0, 0, kRows - 1, kCols - 1, TEMP);
        con.RESTSCREEN(Y, X, Y + 5, X + 19, P1);
        con.pause_ms(kPanelStepMs);
    }
    con.RESTSCREEN(0, 0, kRows - 1, kCols - 1, TEMP);
    con.RESTSCREEN(6 * v, 20 * h, 6 * v + 5, 20 * h + 19, P1);
}

void draw_text_title(Console& con) {
    con.clear_eol(1, 0);
    for (std::string_view line : kBanner) {
        con.newline();
        con.out(cp437::from_utf8(line));
    }
    const std::string rule(57, '\xCD');
    con.newline();
    con.out(" \xC9" + rule + "\xBB");
    for (std::string_view line : kAbout) {
        con.newline();
        con.out(" \xBA" + std::string(line) + "\xBA");
    }
    con.newline();
    con.out(" \xC8" + rule + "\xBC");
    con.box(0, 60, 16, 79, frames::kSingle);

    const std::string old = con.SETCOLOR("W+/N");
    con.say(20, 64, "Version");
    // The menu labels go on every second row, 2 to 14, inside the single frame drawn at column 60.
    for (int k = 1; k <= 7; ++k) con.say(2 * k, 62, kMainMenuOptions[k - 1].label);
    // SETCOLOR returned the colour in force before W+/N, and it is put back here.
    con.SETCOLOR(old);
}

std::string OPENING(Runtime& rt) {
    ProcScope proc(rt, "OPENING");
    Console& con = rt.con;
    std::string image;
    if (own_file_exists(kImageFile)) image = MEMOREAD(own_file(kImageFile));
    // A file shorter than kImageBytes counts as missing.
    const bool usable = image.size() >= kImageBytes;

    if (usable && !rt.settings.MONO) {
        const std::string_view OPENSCREEN = image;
        if (rt.settings.NO_FRAGMEN) {
            // Only the first kTitleBytes are restored at once. The animation below draws row 24
            // separately.
            con.RESTSCREEN(0, 0, kRows - 1, kCols - 1, OPENSCREEN.substr(0, kTitleBytes));
            return image;
        }
        // Only 15 of the 16 panels are moved. The call for k = 14 lays panel (3, 3) at its home,
        // the bottom right, as its P2.
        for (int k = 0; k < 15; ++k)
            MOVEPANEL(con, k % 4, k / 4, BUILDPANEL(OPENSCREEN, k % 4, k / 4),
                      BUILDPANEL(OPENSCREEN, (k + 1) % 4, (k + 1) / 4));
        // Byte 3840 is row 24 (24 x 160), the line below the panel grid.
        con.RESTSCREEN(24, 0, 24, kCols - 1, OPENSCREEN.substr(3840, 160));
        return image;
    }
    draw_text_title(con);
    if (!usable) {
        con.TONE(100, 2);
        FLASH(rt, "File TIPSMITH.BIN missing", true, true);
    }
    // An empty result also means a monochrome display even when the image was usable.
    return {};
}

}  // namespace tipsmith
