// quellora-cli cat against bat on the same Pascal source, both as a process writing
// 24-bit colour to /dev/null; prints how many times faster cat is. The time is the
// child's CPU time, so other work on a shared machine does not skew the ratio.
#include "BenchInput.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// bat manages a few MB/s, so it gets a smaller file; the rate is what is compared.
constexpr std::size_t kCatSize = 32u << 20;
constexpr std::size_t kBatSize = 2u << 20;

void BM_CatAnsi(benchmark::State& state)
{
    const std::string path = BenchFile("cat.pas", PascalSource(kCatSize));
    const std::string command = std::string(QUELLORA_CLI) + " cat '" + path + "'";
    for (auto _ : state) {
        if (!TimedChildRun(state, command)) {
            state.SkipWithError("quellora-cli cat failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCatSize));
}
BENCHMARK(BM_CatAnsi)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CatHtml(benchmark::State& state)
{
    const std::string path = BenchFile("cat.pas", PascalSource(kCatSize));
    const std::string command = std::string(QUELLORA_CLI) + " cat --html --line-numbers '" + path + "'";
    for (auto _ : state) {
        if (!TimedChildRun(state, command)) {
            state.SkipWithError("quellora-cli cat failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCatSize));
}
BENCHMARK(BM_CatHtml)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_BatAnsi(benchmark::State& state)
{
    if (!RunQuietly("batcat --version")) {
        state.SkipWithError("batcat is not installed (Debian package bat)");
        return;
    }
    const std::string path = BenchFile("bat.pas", PascalSource(kBatSize));
    const std::string command = "batcat --color=always --paging=never --style=plain --language=pascal '" + path + "'";
    for (auto _ : state) {
        TimedChildRun(state, command);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBatSize));
}
BENCHMARK(BM_BatAnsi)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// Remembers each run's rate so the ratio can be printed at the end.
class TRateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (!run.error_occurred && rate != run.counters.end()) {
                m_rates[run.run_name.function_name] = rate->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Rate(const std::string& name) const
    {
        const auto found = m_rates.find(name);
        return found == m_rates.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_rates;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TRateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double cat = reporter.Rate("BM_CatAnsi");
    const double bat = reporter.Rate("BM_BatAnsi");
    if (cat > 0 && bat > 0) {
        std::printf("quellora-cli cat: %.1f MB/s, bat: %.2f MB/s, cat is %.0fx as fast\n", cat / 1e6, bat / 1e6,
                    cat / bat);
    }
    benchmark::Shutdown();
    return 0;
}
