// libFuzzer entry: the search engine finds the same matches as a naive scan, for every option and coding.
#include "FuzzCheck.h"

#include "platform/Win1252.h"
#include "search/TextSearch.h"
#include "search/Utf8LowerReference.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <clocale>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TMode {
    bool matchCase;
    bool wholeWord;
    bool utf8;
};

bool IsWordChar(char c, bool utf8)
{
    const auto byte = static_cast<std::uint8_t>(c);
    return byte == '_' || Win1252::IsAlphaNumeric(byte) || (utf8 && byte >= 0x80);
}

bool SameByte(char a, char b, TMode mode)
{
    const auto x = static_cast<std::uint8_t>(a);
    const auto y = static_cast<std::uint8_t>(b);
    return mode.matchCase || mode.utf8 ? x == y : Win1252::ToLower(x) == Win1252::ToLower(y);
}

// Tries every position from the left; a match found moves on past its end, anything
// else one byte on. The start and end of the line delimit words. UTF-8 text is
// compared lower-cased as a whole.
std::vector<int> NaiveMatches(std::string_view rawPattern, std::string_view rawLine, TMode mode)
{
    const bool foldWhole = mode.utf8 && !mode.matchCase;
    const std::string pattern = foldWhole ? LowerUtf8Reference(rawPattern) : std::string(rawPattern);
    const std::string line = foldWhole ? LowerUtf8Reference(rawLine) : std::string(rawLine);
    std::vector<int> positions;
    const std::size_t m = pattern.size();
    std::size_t i = 0;
    while (m <= line.size() && i <= line.size() - m) {
        bool found = true;
        for (std::size_t k = 0; k < m && found; ++k) {
            found = SameByte(pattern[k], line[i + k], mode);
        }
        if (found && mode.wholeWord) {
            found = (i == 0 || !IsWordChar(line[i - 1], mode.utf8)) &&
                    (i + m == line.size() || !IsWordChar(line[i + m], mode.utf8));
        }
        if (found) {
            positions.push_back(static_cast<int>(i) + 1);
            i += m;
        } else {
            ++i;
        }
    }
    return positions;
}

void CheckLine(TTextSearch& engine, std::string_view pattern, std::string_view line, TMode mode)
{
    const std::vector<int> expected = NaiveMatches(pattern, line, mode);
    FUZZ_CHECK(engine.FindInLine(line) == static_cast<int>(expected.size()));
    FUZZ_CHECK(engine.MatchCount() == static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        FUZZ_CHECK(engine.MatchPosition(static_cast<int>(i)) == expected[i]);
        FUZZ_CHECK(engine.MatchLength(static_cast<int>(i)) == static_cast<int>(pattern.size()));
    }
    FUZZ_CHECK(engine.MatchPosition(-1) == 0);
    FUZZ_CHECK(engine.MatchPosition(static_cast<int>(expected.size())) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    // The reference lower-cases UTF-8 through the C library.
    FUZZ_CHECK(std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr);
    return 0;
}

// Input: a pattern, then lines; each option set in turn on one engine, so the
// preparation kept between searches is exercised as a view would use it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const std::string pattern = provider.ConsumeRandomLengthString(64);
    if (pattern.empty()) {
        return 0;
    }
    std::vector<std::string> lines;
    while (provider.remaining_bytes() > 0) {
        lines.push_back(provider.ConsumeRandomLengthString(256));
    }

    TTextSearch engine;
    engine.AssignPattern(pattern);
    FUZZ_CHECK(engine.PatternText() == pattern);
    for (int options = 0; options < 16; ++options) {
        const TMode mode{(options & 1) != 0, (options & 2) != 0, (options & 8) != 0};
        TTextSearchOptions set;
        if (mode.matchCase) {
            set.Include(TTextSearchOption::tsoMatchCase);
        }
        if (mode.wholeWord) {
            set.Include(TTextSearchOption::tsoWholeWord);
        }
        if ((options & 4) != 0) {
            set.Include(TTextSearchOption::tsoBackwards); // the direction is the caller's; matches stay
        }
        if (mode.utf8) {
            set.Include(TTextSearchOption::tsoUtf8);
        }
        engine.ApplyOptions(set);
        for (const std::string& line : lines) {
            CheckLine(engine, pattern, line, mode);
        }
    }
    return 0;
}
