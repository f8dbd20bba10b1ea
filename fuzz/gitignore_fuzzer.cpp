// libFuzzer entry: ignore rules and globs on any input end, and a pattern without magic matches itself.
#include "FuzzCheck.h"

#include "walk/GitIgnore.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const std::string rules = provider.ConsumeRandomLengthString(1024);
    const std::string path = provider.ConsumeRandomLengthString(256);
    const bool isFolder = provider.ConsumeBool();
    const TGitIgnore ignore(rules);
    const TIgnoreVerdict verdict = ignore.Match(path, isFolder);
    FUZZ_CHECK(!ignore.Empty() || verdict == TIgnoreVerdict::ivUndecided);

    const std::string pattern = provider.ConsumeRandomLengthString(128);
    const std::string text = provider.ConsumeRemainingBytesAsString();
    const bool matched = WildMatch(pattern, text);
    if (pattern.find_first_of("*?[\\") == std::string::npos) {
        FUZZ_CHECK(matched == (pattern == text));
    }
    // A lone star takes any name without a slash.
    FUZZ_CHECK(WildMatch("*", text) == (text.find('/') == std::string::npos));
    return 0;
}
