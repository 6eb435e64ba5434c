// The help viewer's costs on a 999-topic HELP.DAT (the most the index can
// number):
//   ReadWholeHelpDat       reading the whole file once (the yardstick)
//   OpenHelpToFirstPage/N  F1 to the page of topic N drawn, and back on Esc
//                          (context key of topic N: 1 best, 999 worst case)
//   ScrollStep             one Down in a long topic; records/step counts
//                          the records of HELP.DAT read per step
//   ScrollStepTerminal     bytes the terminal backend writes for one Down
//                          (xterm-256color, on a pty: the scroll, the new
//                          line and the scroll bar), and for drawing one
//                          such line alone into an unchanged screen
//   WheelNotchTerminal     bytes for one notch of the mouse wheel against
//                          three Downs typed together (both three lines)
//   SearchOnlyHitInLastTopic
//                          a search of every topic whose only hit is in the
//                          last of the 999 (find_hits), against reading
//                          HELP.DAT whole in the same run ("x read whole")
//   SearchJumpTerminal, LinkFollowTerminal, BackTerminal
//                          bytes the terminal backend writes for the hit
//                          shown after Enter on the search line, for Enter
//                          on a See-also link and for Backspace, against the
//                          bytes of presenting the cells that changed alone
//                          ("changed alone"; "cells" counts them)
//
//   build/bin/viewer_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "counting_pty.h"
#include "platform/console/keys.h"
#include "platform/console/terminal_backend.h"
#include "platform/tables/number_text.h"
#include "platform/tables/work_areas.h"
#include "read_whole.h"
#include "support/scripted_run.h"
#include "viewer/help_entry.h"
#include "viewer/help_search.h"
#include "viewer/help_viewer.h"
#include "viewer/topic_index.h"

using namespace tipsmith;
using tipsmith::bench::CountingPty;
using tipsmith::bench::read_whole;

namespace {

namespace fs = std::filesystem;

std::string cells(const std::string& text, std::uint8_t attr = 126) {
    std::string out;
    for (int i = 0; i < 72; ++i) {
        out += i < static_cast<int>(text.size()) ? text[i] : ' ';
        out += static_cast<char>(i % 9 == 0 ? 0x1F : attr);
    }
    return out;
}

// A help database in the compiled layout: `lines[k]` body lines for topic k.
// With `last_line`, the last line of the last topic is that, and every
// topic's first line is a See-also line naming the next topic.
void write_help_dat(const std::string& path, const std::vector<int>& lines,
                    const std::string& last_line = "") {
    const int n = static_cast<int>(lines.size());
    const long st_rec = (n + 2) / 19 + 1;
    std::vector<long> heading;
    long rec = st_rec + n + 1;
    for (int l : lines) heading.push_back(rec), rec += 1 + l;
    std::string list = STR(n, 4) + STR(n, 4);
    for (int k = 0; k < n; ++k) list += STR(k + 1 < n ? heading[k + 1] : rec, 4);
    std::vector<std::string> texts;
    for (std::size_t pos = 0; pos < list.size(); pos += 76) texts.push_back(list.substr(pos, 76));
    texts.resize(st_rec);
    for (int k = 0; k < n; ++k) {
        std::string name = "Topic number " + std::to_string(k + 1);
        name.resize(35, ' ');
        texts.push_back(name + STR(heading[k], 4) + STR(k + 1, 3) + STR(lines[k], 4) + "KEY" +
                        std::to_string(k + 1) + ";");
    }
    for (int k = 0; k < n; ++k) {
        std::string h = "#$$Topic number " + std::to_string(k + 1);
        h.resize(38, ' ');
        texts.push_back(cells(h + "KEY" + std::to_string(k + 1) + ";"));
        for (int l = 1; l <= lines[k]; ++l) {
            std::string line = "  Line " + std::to_string(l) + " of topic " +
                               std::to_string(k + 1) + ", with some words to fill it out.";
            if (!last_line.empty() && l == 1)
                line = "  See also: Topic number " + std::to_string(k % n + 2);
            if (!last_line.empty() && k + 1 == n && l == lines[k]) line = last_line;
            texts.push_back(cells(line));
        }
    }
    WorkAreas wa;
    wa.create(path, {{"TEXT", 'C', 144, 0}, {"PRINTCODES", 'C', 6, 0}});
    for (const std::string& t : texts) {
        wa.current().APPEND_BLANK();
        wa.current().REPLACE("TEXT", t);
    }
    wa.close_all();
}

struct Fixture {
    Fixture() {
        std::string tmpl = (fs::temp_directory_path() / "ts_viewer_bench_XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        fs::create_directory(dir + "/big");
        fs::create_directory(dir + "/long");
        fs::create_directory(dir + "/search");
        // 999 topics of 7 lines: 9,044 records, 1.37 MB.
        write_help_dat(dir + "/big/HELP.DAT", std::vector<int>(999, 7));
        write_help_dat(dir + "/long/HELP.DAT", {3000, 5});
        write_help_dat(dir + "/search/HELP.DAT", std::vector<int>(999, 7),
                       "  The only zanzibar in the help.");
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

void ReadWholeHelpDat(benchmark::State& state) {
    const std::string path = fixture().dir + "/big/HELP.DAT";
    std::vector<char> buf(fs::file_size(path));
    for (auto _ : state) read_whole(path, buf);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(buf.size()));
}
BENCHMARK(ReadWholeHelpDat)->Unit(benchmark::kMicrosecond);

void OpenHelpToFirstPage(benchmark::State& state) {
    testing::ScriptedRun scripted;
    auto& [backend, con, areas, rt] = scripted;
    rt.settings.HPATH = fixture().dir + "/big/";
    LDHELPMU(rt, false);
    rt.HLP_VAR = "KEY" + std::to_string(state.range(0)) + ";";
    for (auto _ : state) {
        backend.keys({key::kF1, key::kEsc});
        con.INKEY(0);  // the help key
        HELP(rt, "ORDERS");
    }
    if (backend.last_presented.text(4, 4, 13) != "Topic number ")
        state.SkipWithError("the page was not shown");
}
BENCHMARK(OpenHelpToFirstPage)->Arg(1)->Arg(999)->Unit(benchmark::kMicrosecond);

// Loads the index of the help with one 3000-line topic, as a host does at
// start-up, with that topic's key current and no exploding window.
void open_long_topic(Runtime& rt) {
    rt.settings.HPATH = fixture().dir + "/long/";
    rt.settings.EXPLODE = false;
    LDHELPMU(rt, false);
    rt.HLP_VAR = "KEY1;";
}

void ScrollStep(benchmark::State& state) {
    constexpr int kSteps = 2000;
    testing::ScriptedRun scripted;
    auto& [backend, con, areas, rt] = scripted;
    open_long_topic(rt);
    const HelpColours colours{"B/W", "GR+/RB", "W+/W,W+/GR", "W+/BG", "GR+/W", 7};
    auto run = [&](int steps) {
        backend.keys({key::kF1});
        backend.keys(std::vector<int>(steps, key::kDown));
        backend.keys({key::kEsc});
        con.INKEY(0);
        HelpViewer v(rt, colours, 1, false);
        v.run();
        return v.records_read();
    };
    const long opening = run(0);
    long records = 0;
    for (auto _ : state) records = run(kSteps) - opening;
    state.SetItemsProcessed(state.iterations() * kSteps);
    state.counters["records/step"] = static_cast<double>(records) / kSteps;
}
BENCHMARK(ScrollStep)->Unit(benchmark::kMillisecond);

void ScrollStepTerminal(benchmark::State& state) {
    CountingPty pty;
    std::string error;
    auto terminal = TerminalBackend::open(pty.terminal_options("xterm-256color"), &error);
    if (!terminal) {
        state.SkipWithError(error.c_str());
        return;
    }
    Console con(*terminal);
    WorkAreas areas;
    Runtime rt(con, areas);
    open_long_topic(rt);
    std::thread viewer([&] { HELP(rt, "ORDERS"); });
    pty.settled();
    long long bytes = 0, steps = 0;
    for (auto _ : state) {
        const long long before = pty.settled();
        pty.type("\033[B");  // Down
        bytes += pty.settled() - before;
        ++steps;
    }
    pty.type("\033");
    viewer.join();
    // The yardstick: one such line drawn alone into an unchanged screen.
    pty.settled();
    const long long before = pty.settled();
    con.RESTSCREEN(17, 4, 17, 75, cells("  Line 2999 of topic 1, with some words to fill it out."));
    con.present();
    const long long line = pty.settled() - before;
    state.counters["bytes/step"] = static_cast<double>(bytes) / static_cast<double>(steps);
    state.counters["line alone"] = static_cast<double>(line);
}
BENCHMARK(ScrollStepTerminal)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

// Bytes for one notch of the wheel (an SGR report, help reporting the
// mouse) against three Downs typed together: the same three lines scrolled.
void WheelNotchTerminal(benchmark::State& state) {
    CountingPty pty;
    std::string error;
    auto terminal = TerminalBackend::open(pty.terminal_options("xterm-256color"), &error);
    if (!terminal) {
        state.SkipWithError(error.c_str());
        return;
    }
    Console con(*terminal);
    WorkAreas areas;
    Runtime rt(con, areas);
    open_long_topic(rt);
    std::thread viewer([&] { HELP(rt, "ORDERS"); });
    pty.settled();
    long long notch_bytes = 0, down_bytes = 0, notches = 0;
    for (auto _ : state) {
        long long before = pty.settled();
        pty.type("\033[<65;40;10M");
        notch_bytes += pty.settled() - before;
        before = pty.settled();
        pty.type("\033[B\033[B\033[B");
        down_bytes += pty.settled() - before;
        ++notches;
    }
    pty.type("\033");
    viewer.join();
    const bool reporting = con.mouse_reporting();
    if (notches > 0) {
        state.counters["bytes/notch"] = static_cast<double>(notch_bytes) / notches;
        state.counters["bytes/3 downs"] = static_cast<double>(down_bytes) / notches;
        state.counters["notch/3 downs"] =
            down_bytes > 0 ? static_cast<double>(notch_bytes) / down_bytes : 0;
    }
    if (reporting) state.SkipWithError("mouse reporting stayed on after help");
}
BENCHMARK(WheelNotchTerminal)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

void SearchOnlyHitInLastTopic(benchmark::State& state) {
    const std::string dir = fixture().dir + "/search/";
    testing::ScriptedRun scripted;
    auto& rt = scripted.rt;
    rt.settings.HPATH = dir;
    LDHELPMU(rt, false);
    WorkAreas help;
    help.USE(dir + "HELP.DAT", "HELP", OpenMode::ReadOnly);
    const SearchText text{"zanzibar"};
    auto search = [&] { return find_hits(help.current(), rt.index, rt.display.HEAD_TAG, text); };
    const std::vector<SearchHit> found = search();
    if (found.size() != 1 || found[0].topic != 999) {
        state.SkipWithError("the hit in the last topic was not found");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(search());

    // The ratio, both timed here the same number of times, one after the
    // other, so that they meet the same state of the caches.
    std::vector<char> buf(fs::file_size(dir + "HELP.DAT"));
    auto mean_us = [](auto&& f) {
        constexpr int kRuns = 500;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRuns; ++i) f();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                   .count() /
               kRuns;
    };
    const double whole = mean_us([&] { read_whole(dir + "HELP.DAT", buf); });
    const double searching = mean_us([&] { benchmark::DoNotOptimize(search()); });
    state.counters["read whole us"] = whole;
    state.counters["x read whole"] = searching / whole;
}
BENCHMARK(SearchOnlyHitInLastTopic)->Unit(benchmark::kMicrosecond);

// Help on a pty over the 999-topic database with links, on topic 1, after
// `before` has been typed (each settled): the bytes written for `action`,
// and for presenting the cells it changed alone, from the screen before it
// to the screen after it.
void terminal_step(benchmark::State& state, const std::vector<std::string>& before,
                   const char* action) {
    CountingPty pty;
    std::string error;
    auto terminal = TerminalBackend::open(pty.terminal_options("xterm-256color"), &error);
    if (!terminal) {
        state.SkipWithError(error.c_str());
        return;
    }
    Console con(*terminal);
    WorkAreas areas;
    Runtime rt(con, areas);
    rt.settings.HPATH = fixture().dir + "/search/";
    rt.settings.EXPLODE = false;
    LDHELPMU(rt, false);
    long long bytes = 0, alone = 0;
    int cells = 0, steps = 0;
    for (auto _ : state) {
        rt.HLP_VAR = "KEY1;";
        std::thread viewer([&] { HELP(rt, "ORDERS"); });
        pty.settled();
        for (const std::string& k : before) {
            pty.type(k.c_str());
            pty.settled();
        }
        const Screen was = con.screen();
        long long from = pty.settled();
        pty.type(action);
        bytes += pty.settled() - from;
        const Screen now = con.screen();
        pty.type("\033");
        viewer.join();
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) cells += !(was.at(r, c) == now.at(r, c));
        con.screen() = was;
        con.present();
        from = pty.settled();
        con.screen() = now;
        con.present();
        alone += pty.settled() - from;
        ++steps;
    }
    state.counters["bytes"] = static_cast<double>(bytes) / steps;
    state.counters["changed alone"] = static_cast<double>(alone) / steps;
    state.counters["cells"] = static_cast<double>(cells) / steps;
    state.counters["x changed alone"] = static_cast<double>(bytes) / static_cast<double>(alone);
}

void SearchJumpTerminal(benchmark::State& state) {
    terminal_step(state, {"/", "zanzibar"}, "\r");
}
BENCHMARK(SearchJumpTerminal)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void LinkFollowTerminal(benchmark::State& state) {
    terminal_step(state, {"\t"}, "\r");
}
BENCHMARK(LinkFollowTerminal)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BackTerminal(benchmark::State& state) {
    terminal_step(state, {"\t", "\r"}, "\x7f");
}
BENCHMARK(BackTerminal)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
