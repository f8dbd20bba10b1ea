// Laying out and painting a form of 1,000 controls with the desktop style, as the picture face does.
#include "forms/FormFile.h"
#include "forms/FormLayout.h"
#include "forms/FormTextReader.h"
#include "view/FormPainter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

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
