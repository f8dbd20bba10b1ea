// Go to declaration in the window, warm: from a Free Pascal unit using SysUtils to Format's
// declaration, through the window's finder and unit resolver, the target window brought to
// the front with the name selected, and back again.
#include "WindowBenchMain.h"
#include "app/Main.h"
#include "shell/ChildWin.h"
#include "view/TextView.h"

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

TMainForm* g_form = nullptr;

constexpr const char* kFrom = "/usr/share/fpcsrc/3.2.2/packages/fcl-base/src/ascii85.pp";
constexpr TBufferCoord kFormat{33, 311}; // Format( on line 311

void BM_JumpToFormatAndBackWarm(benchmark::State& state)
{
    if (!std::filesystem::exists(kFrom)) {
        state.SkipWithError("no Free Pascal sources");
        return;
    }
    g_form->OpenDocuments({QString::fromLatin1(kFrom)});
    TMDIChild* from = g_form->ActiveMdiChild();
    const auto jump = [from] {
        from->Editor()->SetCaretXY(kFormat);
        g_form->GotoDeclaration()->trigger();
        const bool arrived = g_form->ActiveMdiChild() != from && g_form->ActiveMdiChild()->Editor()->SelectionInOneLine() == "Format";
        g_form->GotoBack()->trigger();
        return arrived;
    };
    // The first jump indexes the sources and reads SysUtils with its includes.
    if (!jump()) {
        state.SkipWithError("Format not reached");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(jump());
    }
}
BENCHMARK(BM_JumpToFormatAndBackWarm)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) { return RunWithMainWindow(argc, argv, g_form); }
