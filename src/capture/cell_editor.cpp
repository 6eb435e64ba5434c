#include "capture/cell_editor.h"

#include <algorithm>
#include <string>

#include "platform/console/keys.h"
#include "screen_kit/frames.h"

namespace tipsmith {

namespace {

constexpr std::uint8_t kPlainFrame = 0x0F;  // W+/N

// The double-line frame around the cell at (row, col), without fill,
// clipped at the screen's edges.
void draw_frame(Console& con, int row, int col, std::uint8_t attr) {
    const std::string_view f = frames::kDouble;
    const struct {
        int dr, dc;
        char ch;
    } parts[] = {{-1, -1, f[0]}, {-1, 0, f[1]}, {-1, 1, f[2]}, {0, 1, f[3]},
                 {1, 1, f[4]},   {1, 0, f[5]},  {1, -1, f[6]}, {0, -1, f[7]}};
    for (const auto& p : parts) {
        const int r = row + p.dr, c = col + p.dc;
        if (r >= 0 && r < kRows && c >= 0 && c < kCols) con.say(r, c, std::string(1, p.ch), attr);
    }
}

}  // namespace

int step_attribute(int key, int a) {
    switch (key) {
        case '4':
            return a / 16 > 0 ? a - 16 : 127 - a;
        case '6':
            return a / 16 < 7 ? a + 16 : a - 112;
        case '8':
            return a % 16 == 15 ? a - 15 : a + 1;
        case '2':
            return a % 16 == 0 ? a + 15 : a - 1;
        case key::kAltF:
            return a > 127 ? a - 128 : a + 128;
        default:
            return a;
    }
}

void GETNEWCHAR(Console& con, Panel& p) {
    if (p.empty()) return;
    int row = p.BT + (p.BB - p.BT) / 2;
    int col = p.BL + (p.BR - p.BL) / 2;
    auto cell = [&]() -> char* {
        return p.BH_SAVE[static_cast<std::size_t>(row - p.BT)].data() + 2 * (col - p.BL);
    };
    bool painting = false;
    bool recoloured = false;  // the last key was an attribute key
    char ch = cell()[0];
    int a = static_cast<unsigned char>(cell()[1]);

    for (;;) {
        const int t = std::max(row - 1, 0), l = std::max(col - 1, 0);
        const int b = std::min(row + 1, kRows - 1), r = std::min(col + 1, kCols - 1);
        const std::string under = con.SAVESCREEN(t, l, b, r);
        draw_frame(con, row, col,
                   recoloured || painting ? static_cast<std::uint8_t>(a) : kPlainFrame);
        con.say(row, col, std::string(1, ch), static_cast<std::uint8_t>(a));
        const int key = con.INKEY(0);
        con.RESTSCREEN(t, l, b, r, under);

        recoloured = false;
        int drow = 0, dcol = 0;
        switch (key) {
            case key::kLeft:
                dcol = -1;
                break;
            case key::kRight:
                dcol = 1;
                break;
            case key::kUp:
                drow = -1;
                break;
            case key::kDown:
                drow = 1;
                break;
            case '4':
            case '6':
            case '8':
            case '2':
            case key::kAltF:
                a = step_attribute(key, a);
                recoloured = true;
                break;
            case key::F(6):
                painting = !painting;
                break;
            case key::kEsc:
                break;
            default:
                ch = static_cast<char>(key & 0xFF);
                dcol = 1;
                break;
        }
        cell()[0] = ch;
        cell()[1] = static_cast<char>(a);
        con.say(row, col, std::string(1, ch), static_cast<std::uint8_t>(a));
        if (key == key::kEsc) return;

        const int to_row = std::clamp(row + drow, p.BT, p.BB);
        const int to_col = std::clamp(col + dcol, p.BL, p.BR);
        if (to_row != row || to_col != col) {
            row = to_row, col = to_col;
            ch = cell()[0];
            if (!painting) a = static_cast<unsigned char>(cell()[1]);
        }
    }
}

}  // namespace tipsmith
