// quellora-cli stats against wc -l on the same 100 MB Pascal source, both as a process;
// prints how many times the CPU time of wc -l stats takes.
#include "BenchInput.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr std::size_t kSize = 100u << 20;

void TimeCommand(benchmark::State& state, const std::string& command)
{
    for (auto _ : state) {
        if (!TimedChildRun(state, command)) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void BM_Stats(benchmark::State& state)
{
    TimeCommand(state, std::string(QUELLORA_CLI) + " stats '" + BenchFile("stats.pas", PascalSource(kSize)) + "'");
}
BENCHMARK(BM_Stats)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_WcLines(benchmark::State& state)
{
    TimeCommand(state, "wc -l '" + BenchFile("stats.pas", PascalSource(kSize)) + "'");
}
BENCHMARK(BM_WcLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Remembers each run's time so the ratio can be printed at the end.
class TTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred) {
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const
    {
        const auto found = m_times.find(name);
        return found == m_times.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double stats = reporter.Time("BM_Stats");
    const double wc = reporter.Time("BM_WcLines");
    if (stats > 0 && wc > 0) {
        std::printf("quellora-cli stats takes %.1fx the CPU time of wc -l\n", stats / wc);
    }
    benchmark::Shutdown();
    return 0;
}
