// Walking a code base: the Free Pascal sources beside find and git ls-files on the same
// tree, and a synthetic tree of 100,000 files for memory per entry and scaling.
// The peers run as processes and are timed by their CPU time, like the walk itself.
#include "BenchInput.h"

#include "project/ProjectModel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

const std::string kFreePascalSources = "/usr/share/fpcsrc";
// The same files the walk lists, by the same rules.
const std::string kFindRules =
    " \\( -type d \\( -name '.*' -o -name CVS \\) -prune \\) -o \\( -type f -o -xtype f \\) "
    "-regextype posix-extended -iregex '.*\\.(pas|pp|dfm|nfm|frm|lfm|xfm|fmx|dpr|dpk|lpr|lpi|lpk|dproj|inc)' -print";

double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void TimedProcess(benchmark::State& state, const std::string& command)
{
    for (auto _ : state) {
        const double before = ChildrenCpuSeconds();
        if (std::system((command + " > /dev/null 2>&1").c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
        state.SetIterationTime(ChildrenCpuSeconds() - before);
    }
}

bool HaveFreePascalSources(benchmark::State& state)
{
    if (!std::filesystem::is_directory(kFreePascalSources)) {
        state.SkipWithError("the Free Pascal sources are not installed");
        return false;
    }
    return true;
}

void WalkInto(benchmark::State& state, const std::string& root)
{
    std::size_t entries = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const TProjectModel model = TProjectModel::FromFolder(root);
        entries = model.Entries().size();
        bytes = sizeof(TProjectEntry) * model.Entries().capacity();
        for (const TProjectEntry& entry : model.Entries()) {
            // Short names stay inside the string object; longer ones are counted with their heap block.
            bytes += entry.path.capacity() > 15 ? entry.path.capacity() + 1 : 0;
            bytes += entry.unit.capacity() > 15 ? entry.unit.capacity() + 1 : 0;
        }
        benchmark::DoNotOptimize(entries);
    }
    state.counters["files"] = static_cast<double>(entries);
    state.counters["bytes_per_file"] = entries == 0 ? 0.0 : static_cast<double>(bytes) / static_cast<double>(entries);
}

void BM_WalkFreePascalSources(benchmark::State& state)
{
    if (HaveFreePascalSources(state)) {
        WalkInto(state, kFreePascalSources);
    }
}
BENCHMARK(BM_WalkFreePascalSources)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_FindFreePascalSources(benchmark::State& state)
{
    if (HaveFreePascalSources(state)) {
        TimedProcess(state, "find " + kFreePascalSources + kFindRules);
    }
}
BENCHMARK(BM_FindFreePascalSources)->Unit(benchmark::kMillisecond)->UseManualTime();

// git needs a repository: an empty one of its own, with the sources as its work tree.
void BM_GitLsFilesFreePascalSources(benchmark::State& state)
{
    if (!HaveFreePascalSources(state)) {
        return;
    }
    const std::string repository = (std::filesystem::temp_directory_path() / "quellora-bench-git").string();
    if (!std::filesystem::exists(repository + "/HEAD") &&
        std::system(("git init -q --bare '" + repository + "' > /dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("git is not installed");
        return;
    }
    TimedProcess(state, "git --git-dir='" + repository + "' --work-tree=" + kFreePascalSources +
                            " ls-files -co --exclude-standard");
}
BENCHMARK(BM_GitLsFilesFreePascalSources)->Unit(benchmark::kMillisecond)->UseManualTime();

// 1,000 folders of 100 files each, made once and kept under the temporary folder.
std::string HundredThousandFiles()
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "quellora-bench-tree";
    if (std::filesystem::exists(root / "done")) {
        return root.string();
    }
    std::filesystem::remove_all(root);
    for (int folder = 0; folder < 1000; ++folder) {
        const std::filesystem::path dir = root / ("group" + std::to_string(folder / 100)) / ("folder" + std::to_string(folder));
        std::filesystem::create_directories(dir);
        for (int file = 0; file < 100; ++file) {
            const std::string name = "Unit" + std::to_string(folder) + "_" + std::to_string(file) + (file % 4 == 0 ? ".dfm" : ".pas");
            ::close(::creat((dir / name).c_str(), 0644));
        }
    }
    ::close(::creat((root / "done").c_str(), 0644));
    return root.string();
}

void BM_WalkHundredThousandFiles(benchmark::State& state)
{
    WalkInto(state, HundredThousandFiles());
}
BENCHMARK(BM_WalkHundredThousandFiles)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
