// Pascal highlighting throughput: the full range scan a bound view runs, with and
// without loading the file first.
#include "BenchInput.h"

#include "documents/DocumentLoader.h"
#include "documents/LineList.h"
#include "highlight/PasHighlighter.h"
#include "highlight/RangeScan.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::size_t kSize = 100u << 20;

// What `quellora-cli stats` and opening a document cost: load, split, scan every line.
void BM_LoadAndScanAllRanges(benchmark::State& state)
{
    const std::string path = BenchFile("scan.pas", PascalSource(kSize));
    for (auto _ : state) {
        TLineList lines;
        LoadDocumentLines(path, lines);
        TPasHighlighter highlighter;
        ScanAllRanges(highlighter, lines);
        benchmark::DoNotOptimize(lines.RangeState(lines.Count() - 1));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_LoadAndScanAllRanges)->Unit(benchmark::kMillisecond);

// The scan alone, on lines already in memory.
void BM_ScanAllRanges(benchmark::State& state)
{
    TLineList lines;
    lines.LoadFromBytes(PascalSource(kSize));
    TPasHighlighter highlighter;
    std::int64_t tokens = 0;
    for (auto _ : state) {
        ScanAllRanges(highlighter, lines);
        benchmark::DoNotOptimize(lines.RangeState(lines.Count() - 1));
    }
    // Token count once, outside the timing.
    highlighter.ResetRangeState();
    for (int i = 0; i < lines.Count(); ++i) {
        for (highlighter.StartLine(lines.Line(i), i); !highlighter.AtLineEnd(); highlighter.NextToken()) {
            ++tokens;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
    state.counters["tokens"] = static_cast<double>(tokens);
    state.counters["lines"] = lines.Count();
}
BENCHMARK(BM_ScanAllRanges)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
