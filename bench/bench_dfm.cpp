// Full range scan of a large text form with the form-file highlighter.
#include "documents/LineList.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/RangeScan.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t kSize = 100u << 20;

// A text form as the converter writes it: nested objects with numbers, strings
// with character codes and continuation lines, sets, collections, and binary
// data in brace blocks of 64 hexadecimal digits a line (about half the bytes)
// unless withBinary is false.
std::string TextForm(std::size_t bytes, bool withBinary)
{
    std::string text;
    text.reserve(bytes + 4096);
    text += "object MainForm: TMainForm\r\n";
    const char* const kHex = "0123456789ABCDEF";
    for (unsigned n = 0; text.size() < bytes; ++n) {
        const std::string id = std::to_string(n);
        text += "  object Panel" + id + ": TPanel\r\n";
        text += "    Left = " + std::to_string(n % 640) + "\r\n";
        text += "    Top = -" + std::to_string(n % 97) + "\r\n";
        text += "    Width = 185\r\n    Height = 41\r\n";
        text += "    Caption = 'Eintrag " + id + " f'#252'r die '#39'Liste'#39'\r\n";
        text += "    Font.Charset = DEFAULT_CHARSET\r\n    Font.Color = clWindowText\r\n";
        text += "    Font.Name = 'MS Sans Serif'\r\n    Font.Style = [fsBold, fsItalic]\r\n";
        text += "    ParentFont = False\r\n    TabOrder = " + std::to_string(n % 12) + "\r\n";
        text += "    Scale = 1.250000000000000000\r\n";
        text += "    Hint = \r\n      '" + std::string(64, 'x') + "' +\r\n      'y'\r\n";
        text += "    Columns = <\r\n      item\r\n        Width = 64\r\n      end\r\n      item\r\n"
                "        Width = 120\r\n      end>\r\n";
        text += "    inherited Image" + id + ": TImage [3]\r\n      Picture.Data = {\r\n";
        for (int line = 0; line < (withBinary ? 6 : 0); ++line) {
            text += "        ";
            for (int i = 0; i < 64; ++i) {
                text += kHex[(n * 7 + static_cast<unsigned>(line * 64 + i) * 13) % 16];
            }
            text += "\r\n";
        }
        text += "        0A0B0C0D}\r\n    end\r\n  end\r\n";
    }
    text += "end\r\n";
    return text;
}

void BM_DfmFullRangeScan(benchmark::State& state)
{
    TLineList lines;
    lines.LoadFromBytes(TextForm(kSize, state.range(0) != 0));
    TDfmHighlighter highlighter;
    for (auto _ : state) {
        ScanAllRanges(highlighter, lines);
        benchmark::DoNotOptimize(lines.RangeState(lines.Count() - 1));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * lines.ByteCount()));
    state.counters["lines"] = lines.Count();
}
BENCHMARK(BM_DfmFullRangeScan)->ArgName("binary")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
