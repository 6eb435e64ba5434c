// Bytes the terminal backend writes, measured on a pty: one line scrolled
// into a 12-row region (rows 6-17, columns 3-75 of the help window, as the
// help viewer scrolls) and one new line of 72 coloured cells drawn, against
// drawing that line alone into an unchanged screen, and against repainting
// the region without telling the backend about the scroll. Also the time a
// lone Esc takes to arrive as a key.
//
//   build/bench/console_bench            # xterm-256color and tmux-256color
//   build/bench/console_bench linux xterm
//   build/bench/console_bench --dump tmux-256color   # and the bytes themselves
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "counting_pty.h"
#include "platform/console/console.h"
#include "platform/console/cp437.h"
#include "platform/console/keys.h"
#include "platform/console/terminal_backend.h"

using namespace tipsmith;
using tipsmith::bench::CountingPty;

namespace {

bool g_dump = false;  // --dump: show the bytes of every measured change
// The rectangle the help viewer scrolls, and where its lines start.
constexpr int kTop = 6, kLeft = 3, kBottom = 17, kRight = 75, kText = 4;

// The help window: a double frame over rows 3-21, columns 2-77, text in
// columns 4-75 of rows 6-17, a scroll bar in column 77. Behind it the host's
// screen, toned down to one colour: a plain background, or rows of text that
// differ from row to row (then the cells beside the window differ too).
void draw_window(Console& con, bool busy_backdrop) {
    const std::string host =
        "Customer  Account  Credit limit  Orders  Balance  Due  Region  Agent ";
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            con.screen().cells[r][c] =
                busy_backdrop
                    ? Cell{static_cast<std::uint8_t>(host[(r * 7 + c) % host.size()]), 0x08}
                    : Cell{0xB0, 0x08};
    con.SETCOLOR("W+/B");
    con.box(3, 2, 21, 77, cp437::from_utf8("╔═╗║╝═╚║ "));
    for (int r = kTop; r <= kBottom; ++r) con.say(r, 77, cp437::from_utf8(r == 9 ? "▓" : "░"));
    // Rows of help text that differ all along, as real text does.
    const std::string words =
        "the order entry screen keeps each customer with an account number and a "
        "credit limit; press F2 to look one up, F10 to save, Esc to leave the form "
        "without saving; totals are checked against the limit before an order is "
        "accepted and printed on the daily report ";
    for (int r = kTop; r <= kBottom; ++r)
        con.say(r, 4, words.substr((r - kTop) * 13 % 90, 72), 0x1F);
    con.set_cursor_setting(false);
}

// 72 cells of help text; `changes` colour changes along the line.
void draw_line(Console& con, int row, int changes) {
    const std::string text =
        "New line of help: press F1 for the topics, Alt-F1 for the menu, Esc to go";
    for (int c = 0; c < 72; ++c) {
        int part = changes ? c * (changes + 1) / 72 : 0;
        std::uint8_t attr = part % 2 ? 0x1E : 0x1F;
        if (changes > 4) attr = static_cast<std::uint8_t>(0x10 + 1 + part % 15);
        con.screen().cells[row][kText + c] = Cell{static_cast<std::uint8_t>(text[c]), attr};
    }
}

// Moves the region's rows up without telling the backend (as a program
// that copies cells itself would).
void copy_rows_up(Console& con) {
    for (int r = kTop; r < kBottom; ++r)
        for (int c = kLeft; c <= kRight; ++c)
            con.screen().cells[r][c] = con.screen().cells[r + 1][c];
}

struct Figures {
    long long line, scroll, repaint;
};

Figures measure(const std::string& term, bool busy, int changes) {
    CountingPty pty(g_dump);
    std::string error;
    auto backend = TerminalBackend::open(pty.terminal_options(term), &error);
    if (!backend) {
        std::fprintf(stderr, "%s: %s\n", term.c_str(), error.c_str());
        return {0, 0, 0};
    }
    Console con(*backend);
    draw_window(con, busy);
    con.present();
    const std::string start = con.SAVESCREEN();
    auto cost = [&](auto change) {
        con.RESTSCREEN(0, 0, kRows - 1, kCols - 1, start);
        con.present();
        long long before = pty.settled();
        change();
        con.present();
        long long after = pty.settled();
        if (g_dump) std::printf("%s\n", pty.received(before).c_str());
        return after - before;
    };
    Figures f;
    f.line = cost([&] { draw_line(con, kBottom, changes); });
    f.scroll = cost([&] {
        con.scroll_rect(kTop, kLeft, kBottom, kRight, 1);
        draw_line(con, kBottom, changes);
    });
    f.repaint = cost([&] {
        copy_rows_up(con);
        draw_line(con, kBottom, changes);
    });
    return f;
}

double esc_latency_ms(const std::string& term) {
    CountingPty pty;
    std::string error;
    auto backend = TerminalBackend::open(pty.terminal_options(term), &error);
    if (!backend) return -1;
    double total = 0;
    const int kRuns = 10;
    for (int i = 0; i < kRuns; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        pty.type("\033");
        int k = backend->read_key(1000);
        auto t1 = std::chrono::steady_clock::now();
        if (k != key::kEsc) return -1;
        total += std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
    return total / kRuns;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> terms;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--dump")
            g_dump = true;
        else
            terms.push_back(argv[i]);
    }
    if (terms.empty()) terms = {"xterm-256color", "tmux-256color"};
    std::printf("%-16s %-9s %-7s %6s %8s %7s %8s\n", "TERM", "backdrop", "runs", "line", "scroll+1",
                "ratio", "repaint");
    bool within = true;
    for (const std::string& term : terms) {
        for (bool busy : {false, true})
            for (int changes : {0, 2, 11}) {
                Figures f = measure(term, busy, changes);
                double ratio = f.line ? static_cast<double>(f.scroll) / f.line : 0;
                std::printf("%-16s %-9s %-7d %6lld %8lld %7.2f %8lld\n", term.c_str(),
                            busy ? "text" : "plain", changes + 1, f.line, f.scroll, ratio,
                            f.repaint);
                if (!busy && ratio > 2.0) within = false;
            }
        std::printf("%-16s lone Esc arrives after %.1f ms (mean of 10)\n", term.c_str(),
                    esc_latency_ms(term));
    }
    std::printf(
        "line: bytes to draw the new line alone (runs: colour runs in it); scroll+1: scroll\n"
        "the region by one line and draw the new line; repaint: the same change without a\n"
        "scroll. backdrop: the host screen beside the window, plain or text.\n"
        "Goal on a plain backdrop, scroll+1 <= 2 x line: %s\n",
        within ? "met" : "NOT met");
    return 0;
}
