// libFuzzer entry: the search engine finds the same matches as a naive scan, for every option.
#include "FuzzCheck.h"

#include "platform/Win1252.h"
#include "search/TextSearch.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsWordChar(char c)
{
    const auto byte = static_cast<std::uint8_t>(c);
    return byte == '_' || Win1252::IsAlphaNumeric(byte);
}

bool SameByte(char a, char b, bool matchCase)
{
    const auto x = static_cast<std::uint8_t>(a);
    const auto y = static_cast<std::uint8_t>(b);
    return matchCase ? x == y : Win1252::ToLower(x) == Win1252::ToLower(y);
}

// Tries every position from the left; a match found moves on past its end, anything
// else one byte on. The start and end of the line delimit words.
std::vector<int> NaiveMatches(std::string_view pattern, std::string_view line, bool matchCase, bool wholeWord)
{
    std::vector<int> positions;
    const std::size_t m = pattern.size();
    std::size_t i = 0;
    while (m <= line.size() && i <= line.size() - m) {
        bool found = true;
        for (std::size_t k = 0; k < m && found; ++k) {
            found = SameByte(pattern[k], line[i + k], matchCase);
        }
        if (found && wholeWord) {
            found = (i == 0 || !IsWordChar(line[i - 1])) && (i + m == line.size() || !IsWordChar(line[i + m]));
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

void CheckLine(TTextSearch& engine, std::string_view pattern, std::string_view line, bool matchCase, bool wholeWord)
{
    const std::vector<int> expected = NaiveMatches(pattern, line, matchCase, wholeWord);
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
    for (int options = 0; options < 8; ++options) {
        const bool matchCase = (options & 1) != 0;
        const bool wholeWord = (options & 2) != 0;
        TTextSearchOptions set;
        if (matchCase) {
            set.Include(TTextSearchOption::tsoMatchCase);
        }
        if (wholeWord) {
            set.Include(TTextSearchOption::tsoWholeWord);
        }
        if ((options & 4) != 0) {
            set.Include(TTextSearchOption::tsoBackwards); // the direction is the caller's; matches stay
        }
        engine.ApplyOptions(set);
        for (const std::string& line : lines) {
            CheckLine(engine, pattern, line, matchCase, wholeWord);
        }
    }
    return 0;
}
