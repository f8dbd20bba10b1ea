// Comparing two versions of a form of 5,000 components: the diff alone, and with reading both texts.
#include "forms/FormDiff.h"
#include "forms/FormTextReader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 50 panels of 99 controls each; the second version changes a property of every 50th control,
// renames every 200th, leaves out every 500th and moves the last control of each panel to the next.
std::string GeneratedForm(bool changed)
{
    std::string t = "object Big: TBig\n  Caption = 'Big'\n  ClientWidth = 1200\n  ClientHeight = 900\n  PixelsPerInch = 96\n";
    static const char* const kClasses[] = {"TLabel", "TEdit", "TButton", "TCheckBox", "TMemo"};
    int n = 0;
    for (int panel = 0; panel < 50; ++panel) {
        t += "  object Panel" + std::to_string(panel) + ": TPanel\n    Top = " + std::to_string(panel * 90) +
             "\n    Height = 90\n    Align = alTop\n";
        const int first = changed && panel > 0 ? -1 : 0;
        for (int i = first; i < 99; ++i) {
            const int id = i < 0 ? n - 1 : n;
            if (i < 0) {
                // The previous panel's last control, moved here.
                t += "    object C" + std::to_string(id) + ": TMemo\n      Left = 0\n      Width = 34\n"
                     "      Caption = 'C" + std::to_string(id) + "'\n    end\n";
                continue;
            }
            ++n;
            if (changed && ((id % 500 == 7) || (i == 98 && panel < 49))) {
                continue;
            }
            const std::string name = (changed && id % 200 == 3 ? "Renamed" : "C") + std::to_string(id);
            t += "    object " + name + ": " + kClasses[i % 5] + "\n      Left = " + std::to_string((i % 33) * 36) +
                 "\n      Top = " + std::to_string((i / 33) * 28) + "\n      Width = " +
                 std::to_string(changed && id % 50 == 0 ? 40 : 34) + "\n      Height = 24\n      ExplicitLeft = 3\n" +
                 "      Caption = 'C" + std::to_string(id) + " &text'\n" +
                 "      Lines.Strings = (\n        'one'\n        'two')\n    end\n";
        }
        t += "  end\n";
    }
    return t + "end\n";
}

void BM_FormDiff(benchmark::State& state)
{
    const TFormTree before = ReadFormText(GeneratedForm(false));
    const TFormTree after = ReadFormText(GeneratedForm(true));
    for (auto _ : state) {
        std::vector<TFormChange> changes = DiffForms(before, after);
        benchmark::DoNotOptimize(changes);
    }
    state.counters["components"] = static_cast<double>(after.objects.size());
    state.counters["changes"] = static_cast<double>(DiffForms(before, after).size());
}
BENCHMARK(BM_FormDiff)->Unit(benchmark::kMillisecond);

void BM_FormDiffWithReading(benchmark::State& state)
{
    const std::string before = GeneratedForm(false);
    const std::string after = GeneratedForm(true);
    for (auto _ : state) {
        std::vector<TFormChange> changes = DiffForms(ReadFormText(before), ReadFormText(after));
        benchmark::DoNotOptimize(changes);
    }
}
BENCHMARK(BM_FormDiffWithReading)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
