// The text view on a 100 MB document: one painted frame, binding (full scan), word wrap on/off and resizing;
// on one wrapped line of 1 MB: a frame and caret moves; and a frame of Chinese text.
#include "BenchInput.h"

#include "../tests/highlight/TestHighlighter.h"
#include "view/TextView.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr std::size_t kSize = 100u << 20;

// One view holding the big document, shared by every benchmark; main owns it.
TTextView* g_view = nullptr;
// One view holding a single line of 1 MB, wrapped; main owns it.
TTextView* g_longLineView = nullptr;
// One view holding Pascal code with Chinese comments and strings, shown as UTF-8; main owns it.
TTextView* g_cjkView = nullptr;

TTextView& BigView()
{
    if (g_view->Lines().Empty()) {
        g_view->resize(1000, 800);
        g_view->SetShowLineNumbers(true);
        g_view->SetGutterGradient(true);
        g_view->SetActiveLineColor(0x00E1FFFF);
        g_view->show();
        TLineList lines;
        lines.LoadFromBytes(PascalSource(kSize));
        g_view->SetDocument(std::move(lines));
        g_view->SetHighlighter(g_view->AdoptHighlighter(std::make_unique<TTestHighlighter>()));
    }
    return *g_view;
}

// Args: position (0 top, 1 middle, 2 end), word wrap.
void BM_PaintFrame(benchmark::State& state)
{
    TTextView& view = BigView();
    view.SetWordWrap(state.range(1) != 0);
    const int rows = view.DisplayRowCount();
    const int top = state.range(0) == 0 ? 1 : state.range(0) == 1 ? rows / 2 : rows - view.LinesInWindow() + 1;
    view.SetTopLine(top);
    view.SetCaretXY({1, view.Lines().Count() / 2});
    view.SetTopLine(top);
    QImage image(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["lines"] = view.Lines().Count();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PaintFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"pos", "wrap"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_BindHighlighter(benchmark::State& state)
{
    TTextView& view = BigView();
    view.SetWordWrap(false);
    TCustomHighlighter* highlighter = view.Highlighter();
    for (auto _ : state) {
        state.PauseTiming();
        view.SetHighlighter(nullptr);
        state.ResumeTiming();
        view.SetHighlighter(highlighter);
        view.FinishScan(); // every line once, here at once instead of on idle time
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * view.Lines().ByteCount()));
}
BENCHMARK(BM_BindHighlighter)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Arg: 1 switches wrap on, 0 switches it off.
void BM_SwitchWordWrap(benchmark::State& state)
{
    TTextView& view = BigView();
    const bool on = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        view.SetWordWrap(!on);
        state.ResumeTiming();
        view.SetWordWrap(on);
    }
    view.SetWordWrap(true);
    // What the view keeps beside the lines while wrapping.
    state.counters["view_bytes_per_line"] =
        static_cast<double>(view.RowMap().MemoryBytes()) / std::max(view.Lines().Count(), 1);
}
// Few iterations: every one also pays the untimed switch back.
BENCHMARK(BM_SwitchWordWrap)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("on")
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

TTextView& LongLineView()
{
    if (g_longLineView->Lines().Empty()) {
        g_longLineView->resize(1000, 800);
        g_longLineView->show();
        std::string line = PascalSource(1u << 20).substr(0, 1u << 20);
        for (char& c : line) {
            c = (c == '\r' || c == '\n') ? ' ' : c;
        }
        TLineList lines;
        lines.LoadFromBytes(line);
        g_longLineView->SetDocument(std::move(lines));
        g_longLineView->SetHighlighter(g_longLineView->AdoptHighlighter(std::make_unique<TTestHighlighter>()));
        g_longLineView->SetWordWrap(true);
        g_longLineView->SetCaretXY({static_cast<int>(line.size() / 2), 1});
    }
    return *g_longLineView;
}

void BM_PaintLongWrappedLine(benchmark::State& state)
{
    TTextView& view = LongLineView();
    QImage image(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["rows"] = view.DisplayRowCount();
}
BENCHMARK(BM_PaintLongWrappedLine)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Down and up again, each a key press that places the caret on a row of the long line.
void BM_CaretMovesInLongWrappedLine(benchmark::State& state)
{
    TTextView& view = LongLineView();
    for (auto _ : state) {
        for (const int key : {Qt::Key_Down, Qt::Key_Up}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&view, &press);
        }
    }
}
BENCHMARK(BM_CaretMovesInLongWrappedLine)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ResizeWrapped(benchmark::State& state)
{
    TTextView& view = BigView();
    view.SetWordWrap(true);
    int width = 1000;
    for (auto _ : state) {
        width = width == 1000 ? 700 : 1000;
        view.resize(width, 800);
    }
    view.resize(1000, 800);
}
BENCHMARK(BM_ResizeWrapped)->Iterations(10)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A screen of wide characters, most of them from a font other than the view's own.
void BM_PaintCjkFrame(benchmark::State& state)
{
    TTextView& view = *g_cjkView;
    if (view.Lines().Empty()) {
        view.resize(1000, 800);
        view.SetShowLineNumbers(true);
        view.show();
        std::string text;
        const std::string ideographs = "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB3\xA8\xE9\x87\x8A\xE5\xAD\x97\xE7\xAC\xA6";
        for (int line = 0; line < 200; ++line) {
            text += "  // ";
            for (int i = 0; i < 6 + line % 5; ++i) {
                text += ideographs;
            }
            text += line % 3 == 0 ? "\n  s := '" + ideographs + "';\n" : "\n";
        }
        TLineList lines;
        lines.LoadFromBytes(text);
        view.SetCellCoding(TCellCoding::ccUtf8);
        view.SetDocument(std::move(lines));
        view.SetHighlighter(view.AdoptHighlighter(std::make_unique<TTestHighlighter>()));
    }
    QImage image(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_PaintCjkFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const auto view = std::make_unique<TTextView>();
    g_view = view.get();
    const auto longLineView = std::make_unique<TTextView>();
    g_longLineView = longLineView.get();
    const auto cjkView = std::make_unique<TTextView>();
    g_cjkView = cjkView.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
