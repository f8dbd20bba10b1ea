// Laying out and painting a form of 1,000 controls with the desktop style, as the picture face does;
// opening it as a picture beside opening it as text.
#include "BenchInput.h"

#include "forms/FormFile.h"
#include "forms/FormLayout.h"
#include "forms/FormTextReader.h"
#include "shell/ChildWin.h"
#include "shell/FilePath.h"
#include "view/FormPainter.h"
#include "view/FormPreview.h"
#include "view/TextView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// A page control of four pages, each a grid of 250 controls of every drawn kind.
std::string ManyControls()
{
    static const char* const kClasses[] = {"TButton",  "TEdit",    "TCheckBox", "TRadioButton", "TComboBox",
                                           "TListBox", "TGroupBox", "TPanel",   "TStringGrid",  "TProgressBar"};
    std::string t = "object Many: TForm\n  Caption = 'Viele'\n  ClientWidth = 1280\n  ClientHeight = 960\n"
                    "  object Pages: TPageControl\n    Align = alClient\n    ActivePage = Page0\n";
    int n = 0;
    for (int page = 0; page < 4; ++page) {
        t += "    object Page" + std::to_string(page) + ": TTabSheet\n      Caption = 'Seite " + std::to_string(page) + "'\n";
        for (int i = 0; i < 250; ++i, ++n) {
            t += "      object K" + std::to_string(n) + ": " + kClasses[n % 10] + "\n        Left = " +
                 std::to_string((i % 25) * 50) + "\n        Top = " + std::to_string((i / 25) * 90) +
                 "\n        Width = 48\n        Height = 86\n        Caption = 'K" + std::to_string(n) +
                 "'\n        Items.Strings = (\n          'a'\n          'b')\n      end\n";
        }
        t += "    end\n";
    }
    return t + "  end\nend\n";
}

void BM_FormPreviewLayoutAndPaint(benchmark::State& state)
{
    TFormFile file;
    file.tree = ReadFormText(ManyControls());
    QImage image(1300, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const TFormLayout layout = LayOutForm(file);
        QPainter painter(&image);
        PaintFormLayout(painter, *QApplication::style(), file.tree, layout, {});
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["controls"] = static_cast<double>(file.tree.objects.size());
}
BENCHMARK(BM_FormPreviewLayoutAndPaint)->Unit(benchmark::kMillisecond);

// The same form file opened in a document window as text (read, highlighted, painted), and
// then shown as a picture (read, laid out, painted); picture_vs_text is the second's time
// over the first's.
void BM_OpenFormAsTextAndAsPicture(benchmark::State& state)
{
    const std::string path = BenchFile("Many.dfm", ManyControls());
    using TClock = std::chrono::steady_clock;
    TClock::duration text{};
    TClock::duration picture{};
    for (auto _ : state) {
        const TClock::time_point start = TClock::now();
        TMDIChild child;
        child.resize(1300, 1000);
        child.LoadDocument(TFilePath::FromNative(path));
        benchmark::DoNotOptimize(child.Editor()->grab());
        const TClock::time_point textDone = TClock::now();
        TFormPreview preview;
        preview.resize(1300, 1000);
        preview.LoadForm(path);
        benchmark::DoNotOptimize(preview.Canvas()->grab());
        picture += TClock::now() - textDone;
        text += textDone - start;
    }
    const auto ms = [&state](TClock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["text_ms"] = ms(text);
    state.counters["picture_ms"] = ms(picture);
    state.counters["picture_vs_text"] = ms(picture) / ms(text);
}
BENCHMARK(BM_OpenFormAsTextAndAsPicture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
