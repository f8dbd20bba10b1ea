// Find in files in the window, on the Free Pascal sources: how soon the first result is in the
// list, how long the longest piece of work on the GUI thread takes while the list fills, and a
// frame of the list once it holds 100,000 matches.
#include "BusyWatch.h"
#include "WindowBenchMain.h"
#include "app/Main.h"
#include "app/SearchResultsModel.h"
#include "app/SearchResultsPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

namespace {

TMainForm* g_form = nullptr;
const QString kFreePascalSources = QStringLiteral("/usr/share/fpcsrc");

// Runs a search as the window's command does, with the window's caps on what the list keeps.
void Search(benchmark::State& state, const char* pattern, bool ignoreCase)
{
    if (!std::filesystem::is_directory(kFreePascalSources.toStdString())) {
        state.SkipWithError("the Free Pascal sources are not installed");
        return;
    }
    TSearchResultsPanel& panel = *g_form->SearchResultsPanel();
    double firstMs = 0;
    double longestMs = 0;
    double totalMs = 0;
    for (auto _ : state) {
        TFolderGrepOptions options;
        options.query.pattern = pattern;
        options.query.matchCase = !ignoreCase;
        options.maxStoredPerFile = 10'000;
        options.maxStoredTotal = 100'000;
        const TBusyWatch watch;
        QElapsedTimer clock;
        clock.start();
        panel.Start(std::move(options), kFreePascalSources, {});
        firstMs = -1;
        while (panel.Running()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (firstMs < 0 && panel.Model()->FileCount() > 0) {
                firstMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            }
        }
        totalMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        longestMs = watch.LongestMs();
    }
    state.counters["first_ms"] = firstMs;
    state.counters["longest_event_ms"] = longestMs;
    state.counters["total_ms"] = totalMs;
    state.counters["shown"] = static_cast<double>(panel.Model()->ShownMatchCount());
    state.counters["matches"] = static_cast<double>(panel.Model()->MatchCount());
}

void BM_FindInFilesLiteral(benchmark::State& state) { Search(state, "TStringList", false); }
BENCHMARK(BM_FindInFilesLiteral)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// More matches than the list keeps: the cap is reached, the counts go on.
void BM_FindInFilesCapped(benchmark::State& state) { Search(state, "end", true); }
BENCHMARK(BM_FindInFilesCapped)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The results list once the capped search filled it, expanded at a fixed size; null (the
// benchmark skipped) before that.
QTreeView* FullList(benchmark::State& state)
{
    QTreeView& tree = *g_form->SearchResultsPanel()->Tree();
    if (g_form->SearchResultsPanel()->Model()->ShownMatchCount() < 100'000) {
        state.SkipWithError("run after the capped search");
        return nullptr;
    }
    tree.resize(1000, 400);
    tree.expandAll();
    return &tree;
}

// A frame of the list holding 100,000 matches, scrolled to the middle.
void BM_PaintFullList(benchmark::State& state)
{
    QTreeView* const found = FullList(state);
    if (found == nullptr) {
        return;
    }
    QTreeView& tree = *found;
    tree.verticalScrollBar()->setValue(tree.verticalScrollBar()->maximum() / 2);
    QImage image(tree.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        tree.viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_PaintFullList)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Paging down through the list: every frame shows rows not painted before, so each one's
// line is decoded (in its file's coding) and scanned for its runs.
void BM_PaintPagingDown(benchmark::State& state)
{
    QTreeView* const found = FullList(state);
    if (found == nullptr) {
        return;
    }
    QTreeView& tree = *found;
    QScrollBar& bar = *tree.verticalScrollBar();
    bar.setValue(0);
    QImage image(tree.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        bar.setValue(bar.value() + bar.pageStep() >= bar.maximum() ? 0 : bar.value() + bar.pageStep());
        tree.viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_PaintPagingDown)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) { return RunWithMainWindow(argc, argv, g_form); }
