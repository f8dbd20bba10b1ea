// Windows opened and closed one after another while the „Struktur“ panel follows and a search in
// files runs over the Free Pascal sources: the longest pass of the event loop between the user's
// actions (what the panel's reads, the loads and the search hand over), and apart from it the
// longest open and close (an open reads a small file at once, by design).
#include "WindowBenchMain.h"
#include "app/Main.h"
#include "app/SearchResultsPanel.h"
#include "app/StructurePanel.h"

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TMainForm* g_form = nullptr;
const std::string kFreePascalSources = "/usr/share/fpcsrc";
constexpr int kWindows = 200;

// The units to open: the first of the sources in a fixed order, of every size.
QStringList Units()
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kFreePascalSources)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".pp" || extension == ".pas")) {
            paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    QStringList units;
    for (std::size_t i = 0; i < paths.size() && units.size() < kWindows; ++i) {
        units << QString::fromStdString(paths[i]);
    }
    return units;
}

void SearchAgain()
{
    TFolderGrepOptions options;
    options.query.pattern = "begin";
    g_form->SearchResultsPanel()->Start(std::move(options), QString::fromStdString(kFreePascalSources), {});
}

void BM_WindowChurn(benchmark::State& state)
{
    if (!std::filesystem::is_directory(kFreePascalSources)) {
        state.SkipWithError("the Free Pascal sources are not installed");
        return;
    }
    const QStringList units = Units();
    g_form->StructurePanel()->Dock()->show();
    double longestMs = 0;
    // One pass over what is queued, with the longest kept.
    const auto pump = [&longestMs] {
        QElapsedTimer clock;
        clock.start();
        QApplication::processEvents();
        longestMs = std::max(longestMs, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    };
    double longestOpenMs = 0;
    double longestCloseMs = 0;
    for (auto _ : state) {
        SearchAgain();
        for (int i = 0; i < units.size(); ++i) {
            QElapsedTimer clock;
            clock.start();
            g_form->OpenDocuments({units[i]});
            longestOpenMs = std::max(longestOpenMs, static_cast<double>(clock.nsecsElapsed()) / 1e6);
            pump();
            if (i % 2 == 1) {
                clock.start();
                g_form->MdiArea()->activeSubWindow()->close();
                longestCloseMs = std::max(longestCloseMs, static_cast<double>(clock.nsecsElapsed()) / 1e6);
                pump();
            }
            if (!g_form->SearchResultsPanel()->Running()) {
                SearchAgain();
            }
        }
        QElapsedTimer clock;
        clock.start();
        g_form->MdiArea()->closeAllSubWindows();
        longestCloseMs = std::max(longestCloseMs, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pump();
        g_form->SearchResultsPanel()->Cancel();
    }
    state.counters["longest_loop_ms"] = longestMs;
    state.counters["longest_open_ms"] = longestOpenMs;
    state.counters["longest_close_ms"] = longestCloseMs;
}
BENCHMARK(BM_WindowChurn)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return RunWithMainWindow(argc, argv, g_form); }
