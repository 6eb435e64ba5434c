// The C interface on the 999-topic HELP.DAT that make_help_text.py writes
// and the utility compiles (the most the index can number):
//   OpenAndTopics/ratio   tipsmith_help_open + tipsmith_help_topics +
//                         tipsmith_help_close against reading HELP.DAT whole,
//                         timed side by side in one run ("x read whole":
//                         the open reads the index, not the text)
//   FirstPage/N/ratio     help opened to the page of topic N (context "tN")
//                         and left with Esc: the C route (HelpSession, as
//                         tipsmith_help_show and _show_curses run it, without
//                         a terminal) against the console route of today
//                         (F1 in a host that loaded the index at start-up)
//
//   build/bench/help_api_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "help_api/help_session.h"
#include "platform/console/keys.h"
#include "platform/console/scripted_backend.h"
#include "read_whole.h"
#include "support/scripted_run.h"
#include "tipsmith/help.h"
#include "viewer/help_entry.h"
#include "viewer/host.h"

using namespace tipsmith;
using tipsmith::bench::read_whole;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Fixture {
    Fixture() {
        std::string tmpl = (fs::temp_directory_path() / "ts_help_api_bench_XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        const std::string make = std::string("python3 ") + MAKE_HELP_TEXT + " " + dir +
                                 "/HELP.TXT >/dev/null && " + TIPSMITH + " compile PATH=" + dir +
                                 "/ >/dev/null 2>&1";
        ok = std::system(make.c_str()) == 0;
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
    bool ok = false;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

double us(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void OpenAndTopics(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("the help could not be made");
    const std::string path = fixture().dir + "/HELP.DAT";
    std::vector<char> buf(fs::file_size(path));
    Clock::duration open_time{}, read_time{};
    int topics = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        tipsmith_help* h = tipsmith_help_open(fixture().dir.c_str());
        topics = tipsmith_help_topics(h);
        tipsmith_help_close(h);
        const auto t1 = Clock::now();
        read_whole(path, buf);
        const auto t2 = Clock::now();
        open_time += t1 - t0;
        read_time += t2 - t1;
    }
    if (topics != 999) state.SkipWithError("the database does not hold 999 topics");
    const double n = static_cast<double>(state.iterations());
    state.counters["open us"] = us(open_time) / n;
    state.counters["read whole us"] = us(read_time) / n;
    state.counters["x read whole"] = us(open_time) / us(read_time);
}
BENCHMARK(OpenAndTopics)->Unit(benchmark::kMicrosecond);

void FirstPage(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("the help could not be made");
    const std::string context = "t" + std::to_string(state.range(0));

    // The console route: the host loaded the index at start-up; F1, then Esc.
    testing::ScriptedRun host;
    host.rt.settings.HPATH = fixture().dir + "/";
    LDHELPMU(host.rt, false);
    host.rt.HLP_VAR = context;

    HelpSession session(fixture().dir.c_str());
    ScriptedBackend c_backend;
    Clock::duration c_time{}, console_time{};
    bool shown = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        c_backend.keys({key::kEsc});
        shown = session.show_on(c_backend, context.c_str()) == HelpOutcome::kShown && shown;
        const auto t1 = Clock::now();
        host.backend.keys({key::kF1, key::kEsc});
        host.con.INKEY(0);
        HELP(host.rt, "ORDERS");
        const auto t2 = Clock::now();
        c_time += t1 - t0;
        console_time += t2 - t1;
    }
    if (!shown)
        state.SkipWithError(("the C route did not show the topic: " + session.error()).c_str());
    const double n = static_cast<double>(state.iterations());
    state.counters["C route us"] = us(c_time) / n;
    state.counters["console route us"] = us(console_time) / n;
    state.counters["x console route"] = us(c_time) / us(console_time);
}
BENCHMARK(FirstPage)->Arg(1)->Arg(999)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
