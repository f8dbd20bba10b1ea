// Opening generated Pascal files of 10 MB to 1 GB: to the first painted frame and to the end of
// the range scan, beside the floor of reading and splitting the file, with peak memory.
#include "BenchInput.h"

#include "documents/DocumentLoader.h"
#include "documents/LineList.h"
#include "shell/ChildWin.h"
#include "view/TextView.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// Times every event the application handles, so that a benchmark can report
// the longest the event loop was busy at a stretch.
class TTimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        const auto start = TClock::now();
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        const auto busy = TClock::now() - start;
        // Events sent while handling another count in the outer one.
        if (m_depth == 0 && busy > m_longest) {
            m_longest = busy;
        }
        return handled;
    }
    TClock::duration TakeLongest() { return std::exchange(m_longest, TClock::duration{}); }

private:
    TClock::duration m_longest{};
    int m_depth = 0;
};

TTimedApplication* g_app = nullptr;

double Seconds(TClock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Reads the file once, so that every measurement, the floor's first one included,
// finds it in the page cache.
const std::string& Warm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chunk(1 << 20);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    }
    return path;
}

// The file of `megabytes` MB: the 100 MB source written again and again for the
// largest, so that it never has to be held whole in memory here.
std::string PascalFile(std::int64_t megabytes)
{
    static std::map<std::int64_t, std::string> warmed;
    if (const auto it = warmed.find(megabytes); it != warmed.end()) {
        return it->second;
    }
    const auto bytes = static_cast<std::size_t>(megabytes) << 20;
    if (bytes <= (100u << 20)) {
        return warmed[megabytes] = Warm(BenchFile("open-" + std::to_string(megabytes) + ".pas", PascalSource(bytes)));
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quellora-bench-open-" + std::to_string(megabytes) + ".pas");
    std::error_code error;
    if (!std::filesystem::exists(path, error) || std::filesystem::file_size(path, error) != bytes) {
        const std::string& chunk = PascalSource(100u << 20);
        std::ofstream out(path, std::ios::binary);
        for (std::size_t written = 0; written < bytes; written += chunk.size()) {
            out.write(chunk.data(), static_cast<std::streamsize>(std::min(chunk.size(), bytes - written)));
        }
    }
    return warmed[megabytes] = Warm(path.string());
}

// The floor's wall time per size, measured first in the run.
std::map<std::int64_t, double>& FloorSeconds()
{
    static std::map<std::int64_t, double> seconds;
    return seconds;
}

void ReportMemory(benchmark::State& state, std::size_t before, std::int64_t megabytes, int lines)
{
    const double mb = 1 << 20;
    state.counters["peak_MB"] = static_cast<double>(PeakResidentBytes() - before) / mb;
    // The budget: the file, 12 bytes a line and 40 MB.
    state.counters["budget_MB"] = static_cast<double>(megabytes) + 12.0 * lines / mb + 40;
    state.counters["lines"] = lines;
}

// Reading and splitting the file: what any viewer has to do before it can show the last line.
void BM_Floor(benchmark::State& state)
{
    const std::string path = PascalFile(state.range(0));
    TClock::duration elapsed{};
    int lines = 0;
    std::size_t before = 0;
    for (auto _ : state) {
        before = ResidentBytes();
        ResetPeakResident();
        const auto start = TClock::now();
        TLineList list;
        LoadDocumentLines(path, list);
        lines = list.Count();
        elapsed += TClock::now() - start;
    }
    FloorSeconds()[state.range(0)] = Seconds(elapsed) / static_cast<double>(state.iterations());
    ReportMemory(state, before, state.range(0), lines);
}

double VsFloor(const benchmark::State& state, TClock::duration elapsed)
{
    const auto floor = FloorSeconds().find(state.range(0));
    if (floor == FloorSeconds().end() || state.iterations() == 0) {
        return 0;
    }
    return Seconds(elapsed) / static_cast<double>(state.iterations()) / floor->second;
}

// A document window as the main window opens one: load (a large file in the
// background, the event loop running meanwhile), bind, word wrap as given (the
// main window's starts on), shown, painted.
std::unique_ptr<TMDIChild> OpenAndPaint(const std::string& path, QImage& frame, bool wrap)
{
    auto child = std::make_unique<TMDIChild>();
    child->resize(1000, 700);
    // A new window wraps from the start; without wrap the rows need no layout at all.
    child->Editor()->SetWordWrap(wrap);
    child->LoadDocument(TFilePath::FromNative(path));
    child->Editor()->SetWordWrap(wrap);
    child->show();
    while (child->Loading()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    child->render(&frame);
    return child;
}

// Open → first painted frame; vs_floor is against BM_Floor of the same size in this
// run, max_event_ms the longest the event loop was busy at a stretch meanwhile.
void BM_OpenToFirstPaint(benchmark::State& state)
{
    const std::string path = PascalFile(state.range(0));
    QImage frame(1000, 700, QImage::Format_RGB32);
    TClock::duration elapsed{};
    TClock::duration longestEvent{};
    int lines = 0;
    std::size_t before = 0;
    for (auto _ : state) {
        before = ResidentBytes();
        ResetPeakResident();
        const auto start = TClock::now();
        g_app->TakeLongest();
        const auto child = OpenAndPaint(path, frame, state.range(1) != 0);
        elapsed += TClock::now() - start;
        longestEvent = std::max(longestEvent, g_app->TakeLongest());
        lines = child->Editor()->Lines().Count();
    }
    state.counters["vs_floor"] = VsFloor(state, elapsed);
    state.counters["max_event_ms"] = Seconds(longestEvent) * 1e3;
    ReportMemory(state, before, state.range(0), lines);
}

// Open → the range scan finished on idle time; max_event_ms is the longest the
// event loop was busy at a stretch meanwhile (one slice of the scan).
void BM_OpenToScanFinished(benchmark::State& state)
{
    const std::string path = PascalFile(state.range(0));
    QImage frame(1000, 700, QImage::Format_RGB32);
    TClock::duration elapsed{};
    TClock::duration longestEvent{};
    int lines = 0;
    std::size_t before = 0;
    for (auto _ : state) {
        before = ResidentBytes();
        ResetPeakResident();
        const auto start = TClock::now();
        const auto child = OpenAndPaint(path, frame, false);
        while (child->Editor()->ScanPending()) {
            const auto eventStart = TClock::now();
            QCoreApplication::processEvents();
            longestEvent = std::max(longestEvent, TClock::now() - eventStart);
        }
        elapsed += TClock::now() - start;
        lines = child->Editor()->Lines().Count();
    }
    state.counters["vs_floor"] = VsFloor(state, elapsed);
    state.counters["max_event_ms"] = Seconds(longestEvent) * 1e3;
    ReportMemory(state, before, state.range(0), lines);
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("MB")->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Floor)->Apply(Sizes)->Iterations(2);
// Args: MB, word wrap. Wrapping lays out the rows of the first screen before the first frame.
BENCHMARK(BM_OpenToFirstPaint)
    ->ArgNames({"MB", "wrap"})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1024, 0})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime() // the reading thread's too
    ->UseRealTime();
BENCHMARK(BM_OpenToScanFinished)->Apply(Sizes)->Iterations(1);

// More than 2^31 bytes: opens and shows its last line. Only when asked for
// (QUELLORA_BENCH_2GB=1): it writes a 2.1 GB file.
void BM_Open2GBToLastLine(benchmark::State& state)
{
    const std::int64_t megabytes = 2100;
    const std::string path = PascalFile(megabytes);
    QImage frame(1000, 700, QImage::Format_RGB32);
    int lines = 0;
    std::size_t before = 0;
    for (auto _ : state) {
        before = ResidentBytes();
        ResetPeakResident();
        const auto child = OpenAndPaint(path, frame, false);
        TTextView& view = *child->Editor();
        lines = view.Lines().Count();
        view.SetCaretXY({1, lines});
        view.SetTopLine(view.DisplayRowCount());
        child->render(&frame);
        if (view.TopLine() < view.DisplayRowCount() - view.LinesInWindow() || view.CaretXY().Line != lines) {
            state.SkipWithError("the last line is not shown");
        }
    }
    ReportMemory(state, before, megabytes, lines);
}

// A file of more empty lines than an int counts (INT_MAX + 1000 line feeds, 2.1 GB):
// the document ends after line INT_MAX - 1, which is shown. Only when asked for
// (QUELLORA_BENCH_LINECAP=1): it needs about 20 GB of memory.
void BM_OpenLineCap(benchmark::State& state)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "quellora-bench-linecap.txt";
    const std::uintmax_t bytes = std::uintmax_t{INT_MAX} + 1000;
    std::error_code error;
    if (std::filesystem::file_size(path, error) != bytes) {
        std::ofstream out(path, std::ios::binary);
        const std::string chunk(std::size_t{1} << 24, '\n');
        for (std::uintmax_t written = 0; written < bytes; written += chunk.size()) {
            out.write(chunk.data(), static_cast<std::streamsize>(std::min<std::uintmax_t>(chunk.size(), bytes - written)));
        }
    }
    QImage frame(1000, 700, QImage::Format_RGB32);
    for (auto _ : state) {
        const auto child = OpenAndPaint(path.string(), frame, true);
        TTextView& view = *child->Editor();
        const int lines = view.Lines().Count();
        view.setFocus();
        view.SetCaretXY({1, lines});
        view.SetTopLine(view.DisplayRowCount());
        child->render(&frame);
        if (lines != TLineList::kMaxLines || !view.Lines().Truncated() || view.CaretXY().Line != lines) {
            state.SkipWithError("the document does not end at the last line an int counts");
        }
        state.counters["lines"] = lines;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TTimedApplication app(argc, argv);
    g_app = &app;
    if (qEnvironmentVariableIntValue("QUELLORA_BENCH_2GB") == 1) {
        benchmark::RegisterBenchmark("BM_Open2GBToLastLine", BM_Open2GBToLastLine)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    if (qEnvironmentVariableIntValue("QUELLORA_BENCH_LINECAP") == 1) {
        benchmark::RegisterBenchmark("BM_OpenLineCap", BM_OpenLineCap)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    {
        // Fonts, glyph caches and the like load on the first window painted: not in any figure.
        QImage frame(1000, 700, QImage::Format_RGB32);
        OpenAndPaint(BenchFile("open-warmup.pas", PascalSource(1u << 20)), frame, true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
