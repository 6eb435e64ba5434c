#include "screen_kit/window_effects.h"

#include <algorithm>
#include <cmath>

#include "cells/whole_number.h"
#include "screen_kit/colour_pair.h"
#include "screen_kit/frames.h"
#include "screen_kit/saved_rect.h"

namespace tipsmith {
namespace {

constexpr ColourPair kFlashColour{"W+/R", "N/W"};
constexpr std::string_view kTapLine = " Tap <space> to continue ";
constexpr int kTapRow = 14;
constexpr int kTapCol = 26;

// Rounding to the nearest whole number, halves away from zero.
int round_half_away(double x) {
    return static_cast<int>(std::round(x));
}

}  // namespace

bool FLASH(Runtime& rt, std::string_view msg, bool answer_required, bool press_a_key) {
    return FLASH(rt.con, rt.settings.MONO, msg, answer_required, press_a_key);
}

bool FLASH(Console& con, bool mono, std::string_view msg, bool answer_required, bool press_a_key) {
    const int L_LEN = static_cast<int>(msg.size());
    const int L_LPOS = static_cast<int>(std::trunc(38 - L_LEN / 2.0));
    int save_left = L_LPOS - 1;
    int save_right = L_LPOS + L_LEN + 2;
    if (press_a_key) {
        // A short message's box is narrower than the "Tap" line; save under
        // that line too so the screen comes back whole.
        save_left = std::min(save_left, kTapCol);
        save_right = std::max(save_right, kTapCol + static_cast<int>(kTapLine.size()) - 1);
    }
    SavedRect L_BUFF(con, 10, save_left, 14, save_right);
    const std::string SAVE_COL = con.SETCOLOR(kFlashColour.pick(mono));
    con.box(10, L_LPOS - 1, 14, L_LPOS + L_LEN + 2, frames::kBlockBox);
    con.say(12, L_LPOS + 1, msg);
    if (press_a_key) con.say(kTapRow, kTapCol, kTapLine);
    bool yes = false;
    if (answer_required) {
        const int k = con.INKEY(0);
        yes = k == 'Y' || k == 'y';
    } else {
        con.INKEY(1);
    }
    con.SETCOLOR(SAVE_COL);
    return yes;
}

void EXPLODEBOX(Runtime& rt, int top, int left, int bottom, int right, std::string_view frame,
                double step, double delay) {
    EXPLODEBOX(rt.con, top, left, bottom, right, frame, step, delay);
}

void EXPLODEBOX(Console& con, int top, int left, int bottom, int right, std::string_view frame,
                double step, double delay) {
    if (!(step > 0)) {
        con.box(top, left, bottom, right, frame);
        return;
    }
    // Positions are kept as a count of steps from the full rectangle, so the
    // way back out ends exactly on its edges whatever the step.
    auto steps_inward = [](int low, int high, double move) {
        long k = 0;
        while (low + (k + 1) * move < high - (k + 1) * move) ++k;
        return k;
    };
    long rows_k = steps_inward(top, bottom, step);
    long cols_k = steps_inward(left, right, 2 * step);
    const int count = static_cast<int>(std::clamp<std::int64_t>(whole_number(delay), 0, 1 << 20));
    bool M_TREACHED = false, M_LREACHED = false;
    while (!(M_TREACHED && M_LREACHED)) {
        const int M_YT = static_cast<int>(top + rows_k * step);
        const int M_YB = static_cast<int>(bottom - rows_k * step);
        const int M_XL = static_cast<int>(left + cols_k * 2 * step);
        const int M_XR = static_cast<int>(right - cols_k * 2 * step);
        con.box(M_YT, M_XL, M_YB, M_XR, frame);
        if (rows_k > 0)
            --rows_k;
        else
            M_TREACHED = true;
        if (cols_k > 0)
            --cols_k;
        else
            M_LREACHED = true;
        if (count > 0) con.pause_ms(count * kExplodeCountMs);
    }
}

void SHADBOX(Console& con, int T, int L, int B, int R) {
    // Recoloured in place rather than through a cell string, so a character
    // or attribute 0 on the screen underneath does not cut the shadow short.
    constexpr std::uint8_t kShadow = 8;
    con.recolour(T + 1, R + 1, B, R + 2, kShadow);
    con.recolour(B + 1, L + 2, B + 1, R + 2, kShadow);
}

EdgeRows edge_rows(const EdgeState& s) {
    const int HEIGHT = s.BOTTOM - s.TOP - 4;
    int INTERVAL = HEIGHT;
    int TP = 0;
    if (s.PG_LEN > 0 && HEIGHT < s.PG_LEN) {
        INTERVAL = round_half_away(static_cast<double>(HEIGHT) * HEIGHT / s.PG_LEN);
        const double P = static_cast<double>(s.TOP_LINE) / s.PG_LEN * HEIGHT;
        TP = static_cast<int>(std::trunc(P)) == 0 ? 0 : round_half_away(P);
    }
    int BT = TP + INTERVAL - 1;
    if (s.TOP + 2 + TP + INTERVAL - 1 > s.BOTTOM - 3) --BT;

    EdgeRows rows;
    rows.first = s.TOP + 2;
    rows.last = s.BOTTOM - 3;
    // The thumb stays inside the bar even when TOP_LINE runs past the page.
    rows.thumb_first = std::max(rows.first + TP, rows.first);
    rows.thumb_last = std::min(rows.first + BT, rows.last);
    return rows;
}

void EDGEDISP(Console& con, const EdgeState& s) {
    const EdgeRows rows = edge_rows(s);
    const int col = s.RIGHT + 1;
    con.SETCOLOR(s.INDEX_BORD);
    for (int r = rows.first; r <= rows.last; ++r) con.say(r, col, "\xB0");
    for (int r = rows.thumb_first; r <= rows.thumb_last; ++r) con.say(r, col, "\xB2");
    con.SETCOLOR(s.HELP_CONT);
}

}  // namespace tipsmith
