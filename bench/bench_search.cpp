// Finding a word that does not occur in 100 MB of Pascal source, beside grep on the same file.
#include "BenchInput.h"

#include "documents/DocumentLoader.h"
#include "documents/LineList.h"
#include "search/FindDriver.h"
#include "search/TextSearch.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <string>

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

// One press of Find from the top of the loaded document: it walks every line.
void BM_FindInDocument(benchmark::State& state)
{
    const TLineList& lines = Document();
    const TTextSearchOptions options =
        state.range(0) != 0 ? TTextSearchOptions{TTextSearchOption::tsoMatchCase} : TTextSearchOptions{};
    TTextSearch engine;
    for (auto _ : state) {
        const auto match = FindMatch(lines, engine, kWord, options, {1, 1});
        if (match) {
            state.SkipWithError("the word occurs in the input");
            break;
        }
    }
    state.SetLabel(state.range(0) != 0 ? "match case" : "ignore case");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_FindInDocument)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loading the file as the viewer does and then finding, for a like-for-like with
// grep, which reads the file too.
void BM_LoadAndFind(benchmark::State& state)
{
    const std::string path = SearchFile();
    const TTextSearchOptions options =
        state.range(0) != 0 ? TTextSearchOptions{TTextSearchOption::tsoMatchCase} : TTextSearchOptions{};
    TTextSearch engine;
    for (auto _ : state) {
        TLineList lines;
        LoadDocumentLines(path, lines);
        benchmark::DoNotOptimize(FindMatch(lines, engine, kWord, options, {1, 1}));
    }
    state.SetLabel(state.range(0) != 0 ? "match case" : "ignore case");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_LoadAndFind)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// grep counting matching lines of the same file, as a separate process; the C
// locale treats the bytes as single-byte text, as the viewer does.
void BM_Grep(benchmark::State& state)
{
    const std::string command = std::string("LC_ALL=C grep -c -F ") + (state.range(0) != 0 ? "" : "-i ") + kWord +
                                " '" + SearchFile() + "' >/dev/null";
    const double cpuBefore = ChildCpuSeconds();
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        // grep exits 1 when nothing matched, which is what we expect.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
            state.SkipWithError("grep failed or found the word");
            break;
        }
    }
    // The CPU column shows only this process; grep's own CPU time, comparable to
    // the CPU column of the find benchmarks when the machine is busy:
    state.counters["grep_cpu_ms"] =
        (ChildCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.SetLabel(state.range(0) != 0 ? "match case" : "ignore case");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Grep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
