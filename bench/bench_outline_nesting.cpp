// The structure reader on units nested very deep: routines in routines, classes in
// classes, routines in conditionals, blocks in blocks; the cost should grow with the text, not with its square.
#include "code/DeepNesting.h"

#include "code/UnitOutline.h"
#include "documents/LineList.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

void ReadNested(benchmark::State& state, const std::string& text)
{
    TLineList lines;
    lines.LoadFromBytes(text);
    const TCodeTokens tokens = ScanCodeTokens(lines);
    std::size_t symbols = 0;
    for (auto _ : state) {
        const TUnitOutline outline = ReadUnitOutline(lines, tokens);
        symbols = outline.symbols.size();
        benchmark::DoNotOptimize(symbols);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * lines.ByteCount()));
    state.counters["symbols"] = static_cast<double>(symbols);
}

void BM_NestedRoutines(benchmark::State& state)
{
    ReadNested(state, NestedRoutines(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NestedRoutines)->Arg(10'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_NestedClasses(benchmark::State& state)
{
    ReadNested(state, NestedClasses(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NestedClasses)->Arg(10'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Every header in a conditional inside the one before: telling alternatives from nested
// routines must not climb the whole stack of conditionals for each header.
void BM_NestedConditionals(benchmark::State& state)
{
    ReadNested(state, NestedConditionals(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NestedConditionals)->Arg(10'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_NestedBlocks(benchmark::State& state)
{
    ReadNested(state, NestedStatements(static_cast<int>(state.range(0)), "begin", "end"));
}
BENCHMARK(BM_NestedBlocks)->Arg(10'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
