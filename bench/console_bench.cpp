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
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/cp437.h"
#include "platform/console/keys.h"
#include "platform/console/terminal_backend.h"

using namespace tipsmith;

namespace {

bool g_dump = false;  // --dump: show the bytes of every measured change
// The rectangle the help viewer scrolls, and where its lines start.
constexpr int kTop = 6, kLeft = 3, kBottom = 17, kRight = 75, kText = 4;

// A pty whose master side is drained and counted by a thread.
class CountingPty {
  public:
    CountingPty() {
        winsize ws{};
        ws.ws_row = kRows;
        ws.ws_col = kCols;
        if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) std::perror("openpty");
        in_ = ::fdopen(::dup(slave_), "r");
        out_ = ::fdopen(::dup(slave_), "w");
        reader_ = std::thread([this] {
            char buf[4096];
            while (!stop_) {
                pollfd fd{master_, POLLIN, 0};
                if (::poll(&fd, 1, 20) <= 0) continue;
                ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    text_.append(buf, static_cast<std::size_t>(n));
                    bytes_ += n;
                }
            }
        });
    }
    ~CountingPty() {
        stop_ = true;
        reader_.join();
        std::fclose(in_);
        std::fclose(out_);
        ::close(slave_);
        ::close(master_);
    }
    // Bytes the terminal received once output has been quiet for a while.
    long long settled() {
        long long last = bytes_;
        for (int quiet = 0; quiet < 3;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            long long now = bytes_;
            quiet = now == last ? quiet + 1 : 0;
            last = now;
        }
        return last;
    }
    // What the terminal received from byte `from` on, control bytes made visible.
    std::string received(long long from) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string out;
        for (std::size_t i = static_cast<std::size_t>(from); i < text_.size(); ++i) {
            unsigned char b = static_cast<unsigned char>(text_[i]);
            if (b == 0x1B)
                out += "\\E";
            else if (b < 0x20)
                out += "^" + std::string(1, static_cast<char>(b + 64));
            else
                out += static_cast<char>(b);
        }
        return out;
    }
    void type(const char* s) { [[maybe_unused]] auto n = ::write(master_, s, std::strlen(s)); }
    std::FILE* in() const { return in_; }
    std::FILE* out() const { return out_; }

  private:
    int master_ = -1, slave_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    std::atomic<long long> bytes_{0};
    std::mutex mutex_;
    std::string text_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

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
    CountingPty pty;
    TerminalOptions options;
    options.in = pty.in();
    options.out = pty.out();
    options.term = term;
    options.process_terminal = false;
    std::string error;
    auto backend = TerminalBackend::open(options, &error);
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
        con.scroll(kTop, kLeft, kBottom, kRight, 1);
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
    TerminalOptions options;
    options.in = pty.in();
    options.out = pty.out();
    options.term = term;
    options.process_terminal = false;
    std::string error;
    auto backend = TerminalBackend::open(options, &error);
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
