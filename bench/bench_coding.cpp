// Detecting a file's coding from its first 64 KB, and converting and splitting lines in code pages.
#include "BenchInput.h"

#include "coding/CodingConverter.h"
#include "coding/CodingDetector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

// 64 KB of real Pascal source with a comment line in the given words every 20 lines.
std::string Head(TTextCoding coding, const char* commentUtf8)
{
    TCodingConverter converter{coding};
    const std::string comment = "// " + *converter.Encode(commentUtf8) + "\n";
    const std::string& source = PascalSource(kCodingSampleSize);
    std::string head;
    std::size_t line = 0;
    for (std::size_t at = 0; head.size() < kCodingSampleSize && at < source.size(); ++line) {
        const std::size_t end = source.find('\n', at);
        const std::size_t next = end == std::string::npos ? source.size() : end + 1;
        std::string_view text(source.data() + at, next - at);
        // Keep the source plain ASCII so the comment lines are all the evidence.
        if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            head.append(text);
        }
        if (line % 20 == 0) {
            head += comment;
        }
        at = next;
    }
    head.resize(std::min(head.size(), kCodingSampleSize));
    return head;
}

struct TBenchCase {
    TCodingId coding;
    const char* comment;
};

const TBenchCase kCases[] = {
    {TCodingId::ciWindows1252, "Grüße aus München, die Größe stimmt."},
    {TCodingId::ciWindows1251, "Загружает список файлов из каталога и сортирует его по имени."},
    {TCodingId::ciGbk, "从目录中加载文件列表，并按名称排序。"},
    {TCodingId::ciShiftJis, "ディレクトリからファイルの一覧を読み込み、名前で並べ替えます。"},
    {TCodingId::ciUtf8, "Загружает список файлов из каталога и сортирует его по имени."},
};

void BM_DetectCoding(benchmark::State& state)
{
    const TBenchCase& c = kCases[state.range(0)];
    const std::string head = Head(TTextCoding(c.coding), c.comment);
    state.SetLabel(std::string(TTextCoding(c.coding).Name()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DetectTextCoding(head));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(head.size()));
}
BENCHMARK(BM_DetectCoding)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Line by line, as a view paints or copies: one ICU call per line at most.
void BM_DecodeLines(benchmark::State& state)
{
    const TBenchCase& c = kCases[state.range(0)];
    const std::string head = Head(TTextCoding(c.coding), c.comment);
    TCodingConverter converter{TTextCoding(c.coding)};
    TDecodedText text;
    state.SetLabel(std::string(TTextCoding(c.coding).Name()));
    for (auto _ : state) {
        for (std::size_t at = 0; at < head.size();) {
            const std::size_t end = std::min(head.find('\n', at), head.size());
            converter.Decode(std::string_view(head).substr(at, end - at), text);
            benchmark::DoNotOptimize(text.Utf8.data());
            at = end + 1;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(head.size()));
}
BENCHMARK(BM_DecodeLines)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Character starts of whole lines, as find asks for lines holding a candidate.
void BM_CharStarts(benchmark::State& state)
{
    const TBenchCase& c = kCases[state.range(0)];
    const std::string head = Head(TTextCoding(c.coding), c.comment);
    TCodingConverter converter{TTextCoding(c.coding)};
    std::vector<std::uint8_t> starts;
    state.SetLabel(std::string(TTextCoding(c.coding).Name()));
    for (auto _ : state) {
        converter.CharStarts(head, starts);
        benchmark::DoNotOptimize(starts.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(head.size()));
}
BENCHMARK(BM_CharStarts)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
