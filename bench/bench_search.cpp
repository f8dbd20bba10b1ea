// Finding a word that does not occur in 100 MB of Pascal source, beside grep on the same file.
#include "BenchInput.h"

#include "documents/DocumentLoader.h"
#include "documents/LineList.h"
#include "search/FindDriver.h"
#include "search/TextSearch.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr std::size_t kSize = 100u << 20;
// Common letters, so the skip search meets many partial candidates; absent from the input.
const std::string kWord = "sentor";

std::string SearchFile() { return BenchFile("search.pas", PascalSource(kSize)); }

double ChildCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const TLineList& Document()
{
    static TLineList lines;
    if (lines.Empty()) {
        LoadDocumentLines(SearchFile(), lines);
    }
    return lines;
}

// Arguments: match case (0/1), whole word (0/1).
TTextSearchOptions Options(const benchmark::State& state)
{
    TTextSearchOptions options;
    if (state.range(0) != 0) {
        options.Include(TTextSearchOption::tsoMatchCase);
    }
    if (state.range(1) != 0) {
        options.Include(TTextSearchOption::tsoWholeWord);
    }
    return options;
}

std::string Label(const benchmark::State& state)
{
    return std::string(state.range(0) != 0 ? "match case" : "ignore case") + (state.range(1) != 0 ? ", whole word" : "");
}

// grep's wall time per run for each option pair, filled by BM_Grep, which runs first.
std::map<std::pair<std::int64_t, std::int64_t>, double>& GrepSeconds()
{
    static std::map<std::pair<std::int64_t, std::int64_t>, double> seconds;
    return seconds;
}

double Seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// grep counting matching lines of the same file, as a separate process; the C
// locale treats the bytes as single-byte text, as the viewer does.
void BM_Grep(benchmark::State& state)
{
    const std::string command = std::string("LC_ALL=C grep -c -F ") + (state.range(0) != 0 ? "" : "-i ") +
                                (state.range(1) != 0 ? "-w " : "") + kWord + " '" + SearchFile() + "' >/dev/null";
    const double cpuBefore = ChildCpuSeconds();
    std::chrono::steady_clock::duration elapsed{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        elapsed += std::chrono::steady_clock::now() - start;
        // grep exits 1 when nothing matched, which is what we expect.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
            state.SkipWithError("grep failed or found the word");
            break;
        }
    }
    const double runs = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    GrepSeconds()[{state.range(0), state.range(1)}] = Seconds(elapsed) / runs;
    // The CPU column shows only this process; grep's own CPU time, comparable to
    // the CPU column of the find benchmarks when the machine is busy:
    state.counters["grep_cpu_ms"] = (ChildCpuSeconds() - cpuBefore) * 1e3 / runs;
    state.SetLabel(Label(state));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Grep)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// One press of Find from the top of the loaded document: it walks every line.
// vs_grep is the wall time against grep's with the same options in this run; the
// target is at most 0.5.
void BM_FindInDocument(benchmark::State& state)
{
    const TLineList& lines = Document();
    const TTextSearchOptions options = Options(state);
    TTextSearch engine;
    std::chrono::steady_clock::duration elapsed{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto match = FindMatch(lines, engine, kWord, options, {1, 1});
        elapsed += std::chrono::steady_clock::now() - start;
        if (match) {
            state.SkipWithError("the word occurs in the input");
            break;
        }
    }
    const auto grep = GrepSeconds().find({state.range(0), state.range(1)});
    if (grep != GrepSeconds().end() && grep->second > 0 && state.iterations() > 0) {
        state.counters["vs_grep"] = Seconds(elapsed) / static_cast<double>(state.iterations()) / grep->second;
    }
    state.SetLabel(Label(state));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_FindInDocument)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Loading the file as the viewer does and then finding, for a like-for-like with
// grep, which reads the file too.
void BM_LoadAndFind(benchmark::State& state)
{
    const std::string path = SearchFile();
    const TTextSearchOptions options = Options(state);
    TTextSearch engine;
    for (auto _ : state) {
        TLineList lines;
        LoadDocumentLines(path, lines);
        benchmark::DoNotOptimize(FindMatch(lines, engine, kWord, options, {1, 1}));
    }
    state.SetLabel(Label(state));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_LoadAndFind)->Args({1, 0})->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
