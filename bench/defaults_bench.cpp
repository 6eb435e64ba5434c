// The display defaults editor (main-menu option 2) on a terminal: bytes the
// terminal backend writes (xterm-256color, on a pty) for
//   FrameMoveTerminal  one move of the selection frame over the colour-code
//                      grid (Right, Down, Left, Up in turn, wrap-around
//                      included)
//   AssignTerminal     F2 in the grid: the slot takes the colour, its label
//                      and the example windows are recoloured
// each against the bytes of drawing only the cells that step changed
// ("cells alone"): the screen as it was before the step put back, then just
// the changed cells drawn with their new character and attribute, through
// the same console and backend. "ratio" is bytes/step over cells alone;
// "cells/step" counts the cells a step changed.
//
//   build/bin/defaults_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "colours/defaults_editor.h"
#include "counting_pty.h"
#include "platform/console/terminal_backend.h"
#include "platform/tables/work_areas.h"

using namespace tipsmith;
using tipsmith::bench::CountingPty;

namespace {

namespace fs = std::filesystem;

// The terminal backend, keeping a copy of each screen it presents so that
// the benchmark thread can read the screen the editor last showed.
class WatchedBackend : public Backend {
  public:
    explicit WatchedBackend(Backend& inner) : inner_(inner) {}

    void present(const Screen& screen) override {
        inner_.present(screen);
        std::lock_guard<std::mutex> lock(mutex_);
        shown_ = screen;
    }
    void note_scroll(int top, int left, int bottom, int right, int lines) override {
        inner_.note_scroll(top, left, bottom, right, lines);
    }
    int read_key(int timeout_ms) override { return inner_.read_key(timeout_ms); }
    void flush_input() override { inner_.flush_input(); }
    void tone(double, double) override {}
    void sleep_ms(int ms) override { inner_.sleep_ms(ms); }
    long long now_ms() override { return inner_.now_ms(); }
    bool is_colour() const override { return inner_.is_colour(); }

    Screen shown() {
        std::lock_guard<std::mutex> lock(mutex_);
        return shown_;
    }

  private:
    Backend& inner_;
    std::mutex mutex_;
    Screen shown_;
};

// One step: the screen before and after it.
struct Step {
    Screen before, after;
};

// The editor in a working directory of its own (COLPAD.HLP is written there),
// on a terminal backend on a pty, in a thread of its own; the benchmark
// types keys into the pty.
struct TerminalDefaults {
    explicit TerminalDefaults(benchmark::State& state) {
        std::string tmpl = (fs::temp_directory_path() / "ts_defaults_bench_XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        home = fs::current_path();
        fs::current_path(dir);
        std::string error;
        terminal = TerminalBackend::open(pty.terminal_options("xterm-256color"), &error);
        if (!terminal) {
            state.SkipWithError(error.c_str());
            return;
        }
        watched = std::make_unique<WatchedBackend>(*terminal);
        con = std::make_unique<Console>(*watched);
        rt = std::make_unique<Runtime>(*con, areas);
        rt->settings.HPATH = dir + "/";
        editor = std::make_unique<DefaultsEditor>(*rt);
        thread = std::thread([this] { editor->run(); });
        pty.settled();
    }
    ~TerminalDefaults() {
        stop();
        fs::current_path(home);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Esc leaves the editor, from the grid or the options; "Y" answers the
    // leaving question when colours were assigned.
    void stop() {
        if (!thread.joinable()) return;
        pty.type("\033");
        pty.settled();
        pty.type("Y");
        thread.join();
    }
    // Bytes written for the keys `seq`, once the output is quiet; the
    // screens before and after go to `steps`.
    long long bytes_for(const char* seq, std::vector<Step>* steps = nullptr) {
        const Screen before = watched->shown();
        const long long start = pty.settled();
        pty.type(seq);
        const long long bytes = pty.settled() - start;
        if (steps != nullptr) steps->push_back({before, watched->shown()});
        return bytes;
    }
    // Bytes for drawing only the cells each step changed, summed: the
    // screen before the step is put back (not counted), then the changed
    // cells are drawn. Run once the editor has left.
    long long cells_alone(const std::vector<Step>& steps) {
        long long total = 0;
        cells_changed = 0;
        for (const Step& s : steps) {
            show(s.before);
            const long long start = pty.settled();
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c) {
                    const Cell& cell = s.after.at(r, c);
                    if (cell == s.before.at(r, c)) continue;
                    ++cells_changed;
                    con->say(r, c, std::string(1, static_cast<char>(cell.ch)), cell.attr);
                }
            place_cursor(s.after);
            con->present();
            total += pty.settled() - start;
        }
        return total;
    }

    CountingPty pty;
    std::string dir;
    fs::path home;
    std::unique_ptr<TerminalBackend> terminal;
    std::unique_ptr<WatchedBackend> watched;
    std::unique_ptr<Console> con;
    WorkAreas areas;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<DefaultsEditor> editor;
    std::thread thread;
    long long cells_changed = 0;  // by the steps cells_alone() last drew

  private:
    void show(const Screen& screen) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const Cell& cell = screen.at(r, c);
                con->say(r, c, std::string(1, static_cast<char>(cell.ch)), cell.attr);
            }
        place_cursor(screen);
        con->present();
    }
    void place_cursor(const Screen& screen) {
        con->set_cursor_pos(screen.cursor_row, screen.cursor_col);
        con->set_cursor_setting(screen.cursor_visible);
    }
};

void report(benchmark::State& state, TerminalDefaults& t, long long bytes,
            const std::vector<Step>& steps) {
    const long long alone = t.cells_alone(steps);
    const double n = static_cast<double>(steps.size());
    state.counters["cells/step"] = static_cast<double>(t.cells_changed) / n;
    state.counters["bytes/step"] = static_cast<double>(bytes) / n;
    state.counters["cells alone"] = static_cast<double>(alone) / n;
    state.counters["ratio"] =
        alone > 0 ? static_cast<double>(bytes) / static_cast<double>(alone) : 0.0;
}

void FrameMoveTerminal(benchmark::State& state) {
    TerminalDefaults t(state);
    if (!t.editor) return;
    t.bytes_for("\033OR");  // F3: the grid
    static const char* const kMoves[] = {"\033[C", "\033[B", "\033[D", "\033[A"};
    std::vector<Step> steps;
    long long bytes = 0;
    int i = 0;
    for (auto _ : state) bytes += t.bytes_for(kMoves[i++ / 4 % 4], &steps);
    t.stop();
    report(state, t, bytes, steps);
}
BENCHMARK(FrameMoveTerminal)->Iterations(48)->UseRealTime()->Unit(benchmark::kMillisecond);

void AssignTerminal(benchmark::State& state) {
    TerminalDefaults t(state);
    if (!t.editor) return;
    std::vector<Step> steps;
    long long bytes = 0;
    for (auto _ : state) {
        // The option stays on Borders, whose colour covers most of the example.
        t.bytes_for("\033OR");                   // F3: the grid
        t.bytes_for("\033[C");                   // Right: another colour
        bytes += t.bytes_for("\033OQ", &steps);  // F2: assigned
    }
    t.stop();
    report(state, t, bytes, steps);
}
BENCHMARK(AssignTerminal)->Iterations(16)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
