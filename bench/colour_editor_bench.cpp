// The colour editor's costs on a help text of 2,000 lines, every line
// coloured in runs:
//   ScrollStep          one Down in Scrolling mode; records/step counts the
//                       records of HELP.DAT read per step
//   ScrollStepTerminal  bytes the terminal backend writes for one Down
//                       (xterm-256color, on a pty), and for drawing one such
//                       line alone into an unchanged screen
//   PaintStepTerminal   bytes written for one Right while painting, and for
//                       drawing only the cells it changes alone (the painted
//                       cell, the old and the new pointer)
//
//   build/bin/colour_editor_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "colours/colour_editor.h"
#include "colours/help_lines.h"
#include "counting_pty.h"
#include "helpdb/compiler.h"
#include "platform/console/keys.h"
#include "platform/console/terminal_backend.h"
#include "platform/tables/work_areas.h"
#include "support/scripted_run.h"
#include "viewer/topic_index.h"

using namespace tipsmith;
using tipsmith::bench::CountingPty;

namespace {

namespace fs = std::filesystem;

// 20 topics of 99 lines; each line in four runs of colour.
std::string help_text() {
    std::string out;
    for (int t = 1; t <= 20; ++t) {
        std::string heading = "#$$Topic number " + std::to_string(t);
        heading.resize(38, ' ');
        out += heading + "KEY" + std::to_string(t) + ";\r\n";
        for (int l = 1; l <= 99; ++l) {
            std::string line = "  Line " + std::to_string(l) + " of topic " + std::to_string(t) +
                               ", with some words to fill it out.";
            line.resize(78, ' ');
            out += line + "\x1F*\x1E+\x4F,~A\r\n";
        }
    }
    return out;
}

struct Fixture {
    Fixture() {
        std::string tmpl = (fs::temp_directory_path() / "ts_editor_bench_XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        std::ofstream(dir + "/HELP.TXT", std::ios::binary) << help_text();
        testing::ScriptedRun scripted;
        auto& [backend, con, areas, rt] = scripted;
        rt.settings.HPATH = dir + "/";
        MAKEHELP(rt);
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// HELP.DAT opened as option 4 opens it; returns FIRST_REC.
long open_help(Runtime& rt) {
    rt.settings.HPATH = fixture().dir + "/";
    LDHELPMU(rt, false);
    return open_help_lines(rt);
}

void ScrollStep(benchmark::State& state) {
    constexpr int kSteps = 1000;
    testing::ScriptedRun scripted;
    auto& [backend, con, areas, rt] = scripted;
    const long first = open_help(rt);
    long records = 0;
    for (auto _ : state) {
        areas.current().GOTO(first);
        ColourEditor editor(rt, first);
        editor.enter();
        const long opening = editor.view().lines.records_read();
        backend.keys(std::vector<int>(kSteps, key::kDown));
        for (int i = 0; i < kSteps; ++i) editor.step();
        records = editor.view().lines.records_read() - opening;
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
    state.counters["records/step"] = static_cast<double>(records) / kSteps;
}
BENCHMARK(ScrollStep)->Unit(benchmark::kMillisecond);

// The editor on a terminal backend on a pty, in a thread of its own; the
// benchmark types keys into the pty.
struct TerminalEditor {
    explicit TerminalEditor(benchmark::State& state) {
        std::string error;
        terminal = TerminalBackend::open(pty.terminal_options("xterm-256color"), &error);
        if (!terminal) {
            state.SkipWithError(error.c_str());
            return;
        }
        con = std::make_unique<Console>(*terminal);
        rt = std::make_unique<Runtime>(*con, areas);
        const long first = open_help(*rt);
        editor = std::make_unique<ColourEditor>(*rt, first);
        thread = std::thread([this] { editor->run(); });
        pty.settled();
    }
    ~TerminalEditor() {
        if (!thread.joinable()) return;
        pty.type("\033");
        thread.join();
    }
    // Bytes written for the keys `seq`, once the output is quiet.
    long long bytes_for(const char* seq) {
        const long long before = pty.settled();
        pty.type(seq);
        return pty.settled() - before;
    }
    // Bytes written for a change made straight into the screen model.
    template <class Change>
    long long bytes_alone(Change change) {
        const long long before = pty.settled();
        change(*con);
        con->present();
        return pty.settled() - before;
    }

    CountingPty pty;
    std::unique_ptr<TerminalBackend> terminal;
    std::unique_ptr<Console> con;
    WorkAreas areas;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<ColourEditor> editor;
    std::thread thread;
};

void ScrollStepTerminal(benchmark::State& state) {
    TerminalEditor t(state);
    if (!t.editor) return;
    long long bytes = 0, steps = 0;
    for (auto _ : state) {
        bytes += t.bytes_for("\033[B");  // Down
        ++steps;
    }
    t.pty.type("\033");
    t.thread.join();
    // The yardstick: the line at row 21 drawn again alone, over a blank row.
    const std::string line = t.con->SAVESCREEN(21, 1, 21, 72);
    t.bytes_alone([](Console& c) { c.clear_rect(21, 1, 21, 72); });
    const long long alone = t.bytes_alone([&](Console& c) { c.RESTSCREEN(21, 1, 21, 72, line); });
    state.counters["bytes/step"] = static_cast<double>(bytes) / static_cast<double>(steps);
    state.counters["line alone"] = static_cast<double>(alone);
}
BENCHMARK(ScrollStepTerminal)->Iterations(40)->UseRealTime()->Unit(benchmark::kMillisecond);

void PaintStepTerminal(benchmark::State& state) {
    TerminalEditor t(state);
    if (!t.editor) return;
    t.bytes_for("\033[B");    // Down: a line of the text is the working line
    t.bytes_for("\033OR");    // F3: Selecting
    t.bytes_for("\033[A");    // Up: the frame off the default colour
    t.bytes_for("\033OR");    // F3: Moving
    t.bytes_for("\033[17~");  // F6: Painting
    long long bytes = 0, steps = 0;
    for (auto _ : state) {
        bytes += t.bytes_for("\033[C");  // Right
        ++steps;
    }
    t.bytes_for("\033");  // Esc: the painting dropped
    t.pty.type("\033");
    t.thread.join();
    // The yardstick: the cells one Right changes, drawn alone: a cell of the
    // working line in a new colour, the pointer off one cell and onto the next.
    t.bytes_alone([](Console& c) {
        c.say(11, 40, "\x19", 0x9F);
        c.say(11, 41, "\xC4", 0x17);
    });
    const long long alone = t.bytes_alone([](Console& c) {
        c.recolour(12, 40, 12, 40, 0x4E);
        c.say(11, 40, "\xC4", 0x17);
        c.say(11, 41, "\x19", 0x9F);
    });
    state.counters["bytes/step"] = static_cast<double>(bytes) / static_cast<double>(steps);
    state.counters["cells alone"] = static_cast<double>(alone);
}
BENCHMARK(PaintStepTerminal)->Iterations(60)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
