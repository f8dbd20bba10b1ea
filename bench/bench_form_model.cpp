// Reading, laying out and drawing a form of 1,000 controls as SVG.
#include "forms/FormFile.h"
#include "forms/FormLayout.h"
#include "forms/FormSvgWriter.h"
#include "forms/FormTextReader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Ten aligned panels, each holding labels, edits, buttons, check boxes and a memo: 1,000 controls.
const std::string& GeneratedForm()
{
    // Built on the first call and kept, so the timed loop only reads it. Ten panels with 99
    // controls in each make 10 + 990 = 1,000 objects below the form.
    static const std::string text = [] {
        std::string t = "object Big: TBig\n  Caption = 'Big'\n  ClientWidth = 1200\n  ClientHeight = 900\n";
        static const char* const kClasses[] = {"TLabel", "TEdit", "TButton", "TCheckBox", "TMemo"};
        int n = 0;
        for (int panel = 0; panel < 10; ++panel) {
            // Panels are 90 high and stacked, so ten of them fill the client height of 900.
            t += "  object Panel" + std::to_string(panel) + ": TPanel\n    Top = " + std::to_string(panel * 90) +
                 "\n    Height = 90\n    Align = alTop\n    Caption = ''\n";
            // Each panel takes three rows of 33. For i = 40 the control is a TLabel (40 % 5 = 0)
            // at Left 7 * 36 = 252 and Top 1 * 28 = 28; n runs on across panels, so no name
            // repeats.
            for (int i = 0; i < 99; ++i, ++n) {
                const std::string name = "C" + std::to_string(n);
                t += "    object " + name + ": " + kClasses[i % 5] + "\n      Left = " + std::to_string((i % 33) * 36) +
                     "\n      Top = " + std::to_string((i / 33) * 28) +
                     "\n      Width = 34\n      Height = 24\n      Caption = '" + name + " &text'\n" +
                     "      Lines.Strings = (\n        'one'\n        'two')\n    end\n";
            }
            t += "  end\n";
        }
        return t + "end\n";
    }();
    return text;
}

void BM_FormToSvg(benchmark::State& state)
{
    const std::string& text = GeneratedForm();
    for (auto _ : state) {
        // A fresh file each time, so an iteration starts from the text alone.
        TFormFile file;
        file.tree = ReadFormText(text);
        const TFormLayout layout = LayOutForm(file);
        std::string svg = WriteFormSvg(file, layout);
        benchmark::DoNotOptimize(svg);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FormToSvg)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
