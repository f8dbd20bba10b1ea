// Loading and splitting a large Pascal file from a warm page cache.
#include "BenchInput.h"

#include "documents/DocumentLoader.h"
#include "documents/LineList.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::size_t kSize = 100u << 20;

void BM_LoadAndSplit(benchmark::State& state)
{
    const std::string path = BenchFile("load.pas", PascalSource(kSize));
    const std::size_t before = PeakResidentBytes();
    int lineCount = 0;
    for (auto _ : state) {
        TLineList lines;
        LoadDocumentLines(path, lines);
        lineCount = lines.Count();
        benchmark::DoNotOptimize(lineCount);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
    state.counters["lines"] = lineCount;
    // Peak memory of one load beyond what the input generator already held.
    state.counters["peak_MB_over_input"] = static_cast<double>(PeakResidentBytes() - before) / (1 << 20);
    state.counters["budget_MB"] = static_cast<double>(kSize + 16.0 * lineCount) / (1 << 20) + 30;
}
BENCHMARK(BM_LoadAndSplit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
