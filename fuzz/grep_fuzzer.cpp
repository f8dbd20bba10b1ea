// libFuzzer entry: a random tree searched by the worker pool gives what a naive line-by-line search gives.
#include "FuzzCheck.h"
#include "grep/NaiveGrep.h"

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

// The reference's matches as one string, to compare with the search's.
std::string Naive(std::string_view text, const TGrepQuery& query)
{
    std::string out;
    // The result has to match what the callback in the fuzz target builds, each position followed
    // by one space, because the two are compared as plain strings.
    for (const std::string& position : NaivePositions(text, query)) {
        out += position + " ";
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
    // A queue shorter than the tree, so the walk waits for the caller too.
    options.maxQueued = provider.ConsumeIntegralInRange<std::size_t>(1, 8);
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
