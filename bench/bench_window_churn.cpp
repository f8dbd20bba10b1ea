// Windows opened and closed one after another while the „Struktur“ panel follows and a search in
// files runs over the Free Pascal sources: the longest single event the GUI thread handled
// between the user's actions (what the panel's reads, the loads and the search hand over), the
// longest frame drawn, and the longest open and close (an open reads a small file at once, by
// design).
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

// Times every event the GUI thread delivers, outermost only, and keeps the longest with what it was.
class TTimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!m_watching) {
            return handled;
        }
        // A frame (expose, update) apart from the rest: what a new window costs to draw once.
        const bool frame = event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest ||
                           event->type() == QEvent::Paint;
        if (frame) {
            m_longestFrameMs = std::max(m_longestFrameMs, ms);
        } else if (ms > m_longestMs) {
            m_longestMs = ms;
            m_longestWhat = QStringLiteral("event %1 to %2")
                                .arg(static_cast<int>(event->type()))
                                .arg(QString::fromLatin1(receiver->metaObject()->className()));
        }
        return handled;
    }

    void Watch(bool on) { m_watching = on; }
    double LongestMs() const { return m_longestMs; }
    double LongestFrameMs() const { return m_longestFrameMs; }
    const QString& LongestWhat() const { return m_longestWhat; }

private:
    int m_depth = 0;
    bool m_watching = false;
    double m_longestMs = 0;
    double m_longestFrameMs = 0;
    QString m_longestWhat;
};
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
    auto& application = static_cast<TTimedApplication&>(*QCoreApplication::instance());
    // The events between the user's actions are the ones timed.
    const auto pump = [&application] {
        application.Watch(true);
        QApplication::processEvents();
        application.Watch(false);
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
    state.counters["longest_event_ms"] = application.LongestMs();
    state.counters["longest_frame_ms"] = application.LongestFrameMs();
    state.SetLabel(application.LongestWhat().toStdString());
    state.counters["longest_open_ms"] = longestOpenMs;
    state.counters["longest_close_ms"] = longestCloseMs;
}
BENCHMARK(BM_WindowChurn)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return RunWithMainWindow<TTimedApplication>(argc, argv, g_form); }
