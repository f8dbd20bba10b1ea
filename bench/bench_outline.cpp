// The structure reader's throughput on a generated unit, and a warm go-to-declaration
// into SysUtils on the Free Pascal sources.
#include "BenchInput.h"

#include "code/DeclarationFinder.h"
#include "code/UnitOutline.h"
#include "documents/LineList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

namespace {

// A unit of about `bytes`: classes with fields, methods and properties, then their bodies.
std::string GeneratedUnit(std::size_t bytes)
{
    // Interface and implementation grow side by side in two strings, since every method adds to
    // both; joined at the end they form one unit.
    std::string declarations = "unit Generated;\n\n{$mode objfpc}{$H+}\n\ninterface\n\nuses Classes, SysUtils;\n\ntype\n";
    std::string bodies = "implementation\n\n";
    // The size is checked before a class is added, so the text can pass `bytes` by up to one class
    // and the closing line.
    for (int c = 0; declarations.size() + bodies.size() < bytes; ++c) {
        const std::string cls = "TGenerated" + std::to_string(c);
        declarations += "  { " + cls + " keeps a few values }\n  " + cls + " = class(TPersistent)\n  private\n";
        for (int f = 0; f < 4; ++f) {
            declarations += "    FValue" + std::to_string(f) + ": Integer;\n";
        }
        declarations += "  public\n";
        for (int m = 0; m < 6; ++m) {
            const std::string method = "Compute" + std::to_string(m);
            declarations += "    function " + method + "(const AName: string; ACount: Integer): Integer; virtual;\n";
            // Every body nests a loop block and a case inside the function's block, three `end`s
            // in all, so the reader has to match them to find where the function stops.
            bodies += "function " + cls + "." + method + "(const AName: string; ACount: Integer): Integer;\n"
                      "var\n  I: Integer;\nbegin\n  Result := 0;\n  for I := 1 to ACount do\n  begin\n"
                      "    if Length(AName) > I then\n      Inc(Result, Ord(AName[I]) * FValue0) // weight\n"
                      "    else\n      Result := Result + FValue1;\n  end;\n  case Result of\n    0: Result := 1;\n"
                      "  end;\nend;\n\n";
        }
        declarations += "    property Value: Integer read FValue0 write FValue0;\n  end;\n\n";
    }
    return declarations + bodies + "end.\n";
}

constexpr std::size_t kUnitSize = 1u << 20;

// Scan and structure together: what reading a unit's outline costs from its lines.
void BM_ScanAndReadOutline(benchmark::State& state)
{
    TLineList lines;
    lines.LoadFromBytes(GeneratedUnit(kUnitSize));
    std::size_t symbols = 0;
    for (auto _ : state) {
        // This overload takes the lines alone, so the scan is inside the timing;
        // BM_ReadOutlineFromTokens passes the tokens in and leaves it out.
        const TUnitOutline outline = ReadUnitOutline(lines);
        symbols = outline.symbols.size();
        benchmark::DoNotOptimize(symbols);
    }
    // Throughput uses the list's own byte count, as the generated unit is not exactly kUnitSize
    // long.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * lines.ByteCount()));
    state.counters["symbols"] = static_cast<double>(symbols);
}
BENCHMARK(BM_ScanAndReadOutline)->Unit(benchmark::kMillisecond);

// The scan into significant tokens alone.
void BM_ScanTokens(benchmark::State& state)
{
    TLineList lines;
    lines.LoadFromBytes(GeneratedUnit(kUnitSize));
    for (auto _ : state) {
        const TCodeTokens tokens = ScanCodeTokens(lines);
        benchmark::DoNotOptimize(tokens.tokens.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * lines.ByteCount()));
}
BENCHMARK(BM_ScanTokens)->Unit(benchmark::kMillisecond);

// The structure reader on top of tokens already scanned.
void BM_ReadOutlineFromTokens(benchmark::State& state)
{
    TLineList lines;
    lines.LoadFromBytes(GeneratedUnit(kUnitSize));
    // Scanned once before the loop, so the timing below covers the structure reader alone.
    const TCodeTokens tokens = ScanCodeTokens(lines);
    for (auto _ : state) {
        const TUnitOutline outline = ReadUnitOutline(lines, tokens);
        benchmark::DoNotOptimize(outline.symbols.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * lines.ByteCount()));
    state.counters["tokens"] = static_cast<double>(tokens.tokens.size());
}
BENCHMARK(BM_ReadOutlineFromTokens)->Unit(benchmark::kMillisecond);

// A stand-in for the project model: every Pascal file of the Free Pascal sources by
// lower-case name; of several, the one under rtl/unix, rtl/linux, rtl/objpas or
// rtl/inc first, then the one sharing the longest folder with the asking file.
class TFpcIndex {
public:
    // Errors go into `error` instead of being thrown, and the loop ends at the first one: a
    // missing root leaves an empty index. Entries go in whatever their extension; Resolve narrows
    // them down by the names it looks up.
    explicit TFpcIndex(const std::string& root)
    {
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            std::string name = it->path().filename().string();
            // The parameter is unsigned char because std::tolower is undefined for negative
            // values, which a plain char can hold for non-ASCII bytes.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            m_files.emplace(name, it->path().string());
        }
    }

    // Scores every file stored under a candidate name and returns the best path, or nothing when
    // no name matches.
    std::optional<std::string> Resolve(std::string_view name, std::string_view from, bool unit) const
    {
        std::string key(name);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        std::optional<std::string> best;
        // Below any real score, so a path that shares nothing with `from` can still be chosen.
        int bestScore = -1;
        // Unit SysUtils is looked up as sysutils.pp and sysutils.pas; an include is tried as
        // written, then with .inc added.
        for (const std::string& candidate : unit ? std::vector<std::string>{key + ".pp", key + ".pas"}
                                                 : std::vector<std::string>{key, key + ".inc"}) {
            const auto [first, last] = m_files.equal_range(candidate);
            for (auto it = first; it != last; ++it) {
                const std::string& path = it->second;
                // The score is the number of leading characters shared with the asking file. From
                // /usr/share/fpcsrc/3.2.2/packages/fcl-base/src/ascii85.pp, a path under
                // /usr/share/fpcsrc/3.2.2/rtl/ scores 24, and one in the same src folder at least
                // 46.
                int score = static_cast<int>(std::mismatch(path.begin(), path.end(), from.begin(), from.end()).first -
                                             path.begin());
                for (const char* preferred : {"/rtl/unix/", "/rtl/linux/", "/rtl/objpas/", "/rtl/inc/"}) {
                    if (path.find(preferred) != std::string::npos) {
                        // Large enough to outweigh the shared start: with it the rtl path above
                        // gets 10024 and beats the neighbour's 46. The four folders earn the same
                        // bonus, so between them the shared start decides.
                        score += 10000;
                    }
                }
                // Strictly greater, so on a tie the earlier one stays: .pp before .pas, then the
                // order in which the walk stored them.
                if (score > bestScore) {
                    bestScore = score;
                    best = path;
                }
            }
        }
        return best;
    }

private:
    // Lower-case file name with extension to the path as found on disk. A multimap, because the
    // same name occurs in several folders.
    std::multimap<std::string, std::string> m_files;
};

void BM_FindFormatInSysUtilsWarm(benchmark::State& state)
{
    const std::string root = "/usr/share/fpcsrc";
    const std::string from = root + "/3.2.2/packages/fcl-base/src/ascii85.pp";
    if (!std::filesystem::exists(from)) {
        state.SkipWithError("no Free Pascal sources");
        return;
    }
    const TFpcIndex index(root);
    // Both callbacks hold the index by reference, so it has to be declared before the finder and
    // outlive it. They differ in the last argument, which picks unit or include names.
    TDeclarationFinder finder(
        [&index](std::string_view name, std::string_view file) { return index.Resolve(name, file, true); },
        [&index](std::string_view name, std::string_view file) { return index.Resolve(name, file, false); });
    const TCodePos format{310, 32}; // Format( on line 311
    // The first search runs untimed: it checks that the right declaration is reached and leaves
    // the timed calls to repeat a search already made once.
    const auto first = finder.Find(from, format);
    if (!first || first->path.find("sysstrh.inc") == std::string::npos) {
        state.SkipWithError("Format not found in sysstrh.inc");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(finder.Find(from, format));
    }
}
BENCHMARK(BM_FindFormatInSysUtilsWarm)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
