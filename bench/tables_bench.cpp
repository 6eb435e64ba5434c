// Appending the records of a full help database (9,999 records of the
// HELP.DAT shape, TEXT C 144 and PRINTCODES C 6) by APPEND BLANK and two
// REPLACEs, then reading them all back by SKIP; against writing and reading
// the same bytes with buffered stdio. The table side should stay within
// 3 times the stdio side.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/tables/work_areas.h"

namespace {

constexpr int kRecords = 9999;
constexpr int kHeader = 98;
constexpr int kRecord = 151;

std::string scratch_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ts_bench_XXXXXX").string();
    return ::mkdtemp(tmpl.data());
}

// The values stored: a cell string of 72 cells and the print codes.
std::string text_of(int i) {
    std::string s(144, ' ');
    for (int k = 0; k < 144; k += 2) s[k + 1] = static_cast<char>(30 + (i + k) % 90);
    std::string number = std::to_string(i % 10000);
    for (std::size_t k = 0; k < number.size(); ++k) s[2 * k] = number[k];
    return s;
}

// The creation of the table (built beside and synced before it is renamed
// into place) is timed only when `state.range(0)` is 1.
void BM_TableAppendThenSkip(benchmark::State& state) {
    const bool time_create = state.range(0) == 1;
    std::string dir = scratch_dir();
    std::string path = dir + "/HELP.DAT";
    std::string text = text_of(7);
    tipsmith::WorkAreas wa;
    std::size_t checksum = 0;
    for (auto _ : state) {
        if (!time_create) state.PauseTiming();
        wa.create(path, {{"TEXT", 'C', 144, 0}, {"PRINTCODES", 'C', 6, 0}});
        if (!time_create) state.ResumeTiming();
        tipsmith::Table& t = wa.current();
        for (int i = 0; i < kRecords; ++i) {
            t.APPEND_BLANK();
            t.REPLACE("TEXT", text);
            t.REPLACE("PRINTCODES", i % 50 == 0 ? "/" : "");
        }
        wa.close();
        wa.USE(path);
        tipsmith::Table& r = wa.current();
        for (r.GO_TOP(); !r.eof(); r.SKIP()) checksum += r.field_view(0)[1] + r.field_view(1)[0];
        wa.close();
    }
    benchmark::DoNotOptimize(checksum);
    std::filesystem::remove_all(dir);
    state.SetBytesProcessed(state.iterations() * 2 * kRecords * kRecord);
}

void BM_StdioWriteThenRead(benchmark::State& state) {
    std::string dir = scratch_dir();
    std::string path = dir + "/HELP.DAT";
    std::string text = text_of(7);
    std::string header(kHeader, '\0');
    std::size_t checksum = 0;
    for (auto _ : state) {
        // A new file each time, as the table side creates one outside the timing.
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(header.data(), 1, header.size(), out);
        char rec[kRecord];
        for (int i = 0; i < kRecords; ++i) {
            std::memset(rec, ' ', kRecord);
            std::memcpy(rec + 1, text.data(), 144);
            if (i % 50 == 0) rec[145] = '/';
            std::fwrite(rec, 1, kRecord, out);
        }
        std::fputc(26, out);
        std::fclose(out);
        std::FILE* in = std::fopen(path.c_str(), "rb");
        std::fread(header.data(), 1, header.size(), in);
        while (std::fread(rec, 1, kRecord, in) == kRecord) checksum += rec[2] + rec[145];
        std::fclose(in);
    }
    benchmark::DoNotOptimize(checksum);
    std::filesystem::remove_all(dir);
    state.SetBytesProcessed(state.iterations() * 2 * kRecords * kRecord);
}

BENCHMARK(BM_TableAppendThenSkip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdioWriteThenRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
