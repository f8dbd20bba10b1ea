// Loading and splitting a large Pascal file from a warm page cache.
#include "BenchInput.h"

#include "documents/DocumentLoader.h"
#include "documents/LineList.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// 100 MiB (104,857,600 bytes). It sets both the size asked of PascalSource and the bytes each
// iteration counts as processed.
constexpr std::size_t kSize = 100u << 20;

void BM_LoadAndSplit(benchmark::State& state)
{
    const std::string path = BenchFile("load.pas", PascalSource(kSize));
    int lineCount = 0;
    std::size_t peakGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The baseline is read and the peak mark reset while the clock is stopped, so neither adds
        // to the load time, and the text already held in memory is not charged to the load.
        const std::size_t before = ResidentBytes();
        ResetPeakResident();
        state.ResumeTiming();
        {
            // The inner block frees the list before the next baseline is taken. Its destruction is
            // timed along with the load.
            TLineList lines;
            LoadDocumentLines(path, lines);
            lineCount = lines.Count();
            benchmark::DoNotOptimize(lineCount);
        }
        peakGrowth = std::max(peakGrowth, PeakResidentBytes() - before);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
    state.counters["lines"] = lineCount;
    // Peak memory of one load over what the process held before it.
    state.counters["peak_MB"] = static_cast<double>(peakGrowth) / (1 << 20);
    // For 3,000,000 lines: 100 MB of text, 45.8 MB at 16 bytes a line and 30 MB fixed, 175.8 in
    // all.
    state.counters["budget_MB"] = static_cast<double>(kSize + 16.0 * lineCount) / (1 << 20) + 30;
}
BENCHMARK(BM_LoadAndSplit)->Unit(benchmark::kMillisecond);

void BM_SplitOnly(benchmark::State& state)
{
    const std::string& text = PascalSource(kSize);
    for (auto _ : state) {
        TLineList lines;
        lines.LoadFromBytes(text);
        benchmark::DoNotOptimize(lines.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_SplitOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
