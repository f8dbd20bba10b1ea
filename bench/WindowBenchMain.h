// The start the main-window benchmarks share.
#pragma once

#include "app/Main.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// Runs the benchmarks with one main window shown, on the offscreen platform unless
// another is set; its settings go to a folder of the run's own. `window` points to it
// while they run. TApplication may be a QApplication of the benchmark's own, to watch events.
template <class TApplication = QApplication>
int RunWithMainWindow(int argc, char** argv, TMainForm*& window)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    TApplication app(argc, argv);
    const auto form = std::make_unique<TMainForm>();
    form->show();
    window = form.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window = nullptr;
    return 0;
}
