// libFuzzer entry: a random tree searched by the worker pool gives what a naive line-by-line search gives.
#include "FuzzCheck.h"

#include "grep/FolderGrep.h"
#include "search/TextSearch.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// "LINE:COLUMN" of each match: lines split at CR, LF and CR LF, each searched by the find engine.
std::string Naive(std::string_view text, const TGrepQuery& query)
{
    TTextSearch search;
    TTextSearchOptions options;
    if (query.matchCase) {
        options.Include(TTextSearchOption::tsoMatchCase);
    }
    if (query.wholeWord) {
        options.Include(TTextSearchOption::tsoWholeWord);
    }
    search.ApplyOptions(options);
    search.AssignPattern(query.pattern);
    std::string out;
    std::size_t start = 0;
    int line = 1;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        const bool last = end == std::string_view::npos;
        end = last ? text.size() : end;
        const int count = search.FindInLine(text.substr(start, end - start));
        for (int i = 0; i < count; ++i) {
            out += std::to_string(line) + ":" + std::to_string(search.MatchPosition(i)) + " ";
        }
        if (last) {
            break;
        }
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        ++line;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    TFolderGrepOptions options;
    options.query.pattern = provider.ConsumeRandomLengthString(8);
    options.query.matchCase = provider.ConsumeBool();
    options.query.wholeWord = provider.ConsumeBool();
    options.threads = provider.ConsumeIntegralInRange<unsigned>(1, 3);
    if (options.query.pattern.empty()) {
        return 0;
    }
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("quellora-grep-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "sub");
    // Files in the root and one folder down; the order is the folder search tests' business.
    std::map<std::string, std::string> expected;
    const int files = provider.ConsumeIntegralInRange(1, 6);
    for (int i = 0; i < files; ++i) {
        const std::string name = (i % 2 == 0 ? "sub/f" : "f") + std::to_string(i) + ".txt";
        const std::string text = provider.ConsumeRandomLengthString(4096);
        std::ofstream(root / name, std::ios::binary) << text;
        const bool binary = text.substr(0, 8192).find('\0') != std::string::npos;
        const std::string positions = binary ? "" : Naive(text, options.query);
        if (!positions.empty()) {
            expected[(root / name).string()] = positions;
        }
    }
    std::map<std::string, std::string> found;
    TFolderGrep grep(options);
    grep.Run({root.string()}, [&found](TGrepFileResult&& result) {
        std::string positions;
        for (const TGrepMatch& match : result.matches) {
            positions += std::to_string(match.line) + ":" + std::to_string(match.column) + " ";
        }
        FUZZ_CHECK(result.matchCount == static_cast<std::int64_t>(result.matches.size()));
        found[result.path] = positions;
    });
    FUZZ_CHECK(found == expected);
    std::filesystem::remove_all(root);
    return 0;
}
