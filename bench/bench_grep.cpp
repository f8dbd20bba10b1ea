// The folder search over the Free Pascal sources: a literal with about 1,300 matching lines with and
// without each stored line's start state, and one that matches nowhere. Wall time: the search is threaded.
#include "grep/FolderGrep.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

const std::string kFreePascalSources = "/usr/share/fpcsrc";

void FolderGrep(benchmark::State& state, const char* pattern, bool lineStates)
{
    if (!std::filesystem::is_directory(kFreePascalSources)) {
        state.SkipWithError("the Free Pascal sources are not installed");
        return;
    }
    TFolderGrepOptions options;
    options.query.pattern = pattern;
    options.lineStates = lineStates;
    std::int64_t lines = 0;
    std::int64_t files = 0;
    for (auto _ : state) {
        TFolderGrep grep(options);
        lines = 0;
        grep.Run({kFreePascalSources}, [&lines](TGrepFileResult&& result) {
            lines += static_cast<std::int64_t>(result.lines.size());
        });
        files = grep.Totals().matchedFiles;
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["files"] = static_cast<double>(files);
}

BENCHMARK_CAPTURE(FolderGrep, literal, "TStringList", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FolderGrep, literal_lineStates, "TStringList", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FolderGrep, absent, "xyzzyQuux", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FolderGrep, absent_lineStates, "xyzzyQuux", true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
