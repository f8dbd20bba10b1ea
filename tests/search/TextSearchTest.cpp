// The search engine: match positions, case folding, whole words, preparation.
#include "search/TextSearch.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using enum TTextSearchOption;

// Drives the search engine one line at a time: options and a pattern are set, FindInLine fills the
// engine's match list, and the positions are read back by index. That list belongs to the engine
// and is replaced by the next search, so results are copied out before the engine is used again.
// Fixed cases cover folding and word limits, a naive scan checks random lines, and the remaining
// tests reuse one engine to see that changes of pattern and options take hold.
std::vector<int> Positions(TTextSearch& engine)
{
    std::vector<int> positions;
    for (int i = 0; i < engine.MatchCount(); ++i) {
        positions.push_back(engine.MatchPosition(i));
    }
    return positions;
}

// Each call uses a fresh engine, so a table case cannot depend on the one before it.
std::vector<int> Find(const std::string& pattern, const std::string& line, TTextSearchOptions options = {})
{
    TTextSearch engine;
    engine.ApplyOptions(options);
    engine.AssignPattern(pattern);
    const int count = engine.FindInLine(line);
    // The count returned by the search and the stored one must agree, because Positions relies on
    // the stored one alone.
    EXPECT_EQ(count, engine.MatchCount());
    return Positions(engine);
}

struct TFindCase {
    const char* name;
    std::string pattern;
    std::string line;
    TTextSearchOptions options;
    // Positions are byte columns counted from 1. In the UTF-8 line "Ä" takes two bytes, so with
    // "RGER" and a space in front of it the second word is expected at 8, not 7.
    std::vector<int> expected;
};

void PrintTo(const TFindCase& c, std::ostream* os) { *os << c.name; }

class FindInLineTest : public testing::TestWithParam<TFindCase> {};

// Whole lists are compared, so a surplus match fails as well as a missing one. For "abcab" in
// "xabcabcabx abcab" a further copy starts at 5, but it overlaps the match at 2, so only 2 and 12
// are expected.
TEST_P(FindInLineTest, ReportsNonOverlappingPositionsLeftToRight)
{
    const TFindCase& c = GetParam();
    EXPECT_EQ(Find(c.pattern, c.line, c.options), c.expected);
}

// The naive reference finds what the engine must find; these cases aim at the
// places a skip search goes wrong: the first and last window, repeats inside the
// pattern, the byte just past the line.
INSTANTIATE_TEST_SUITE_P(Engine, FindInLineTest, testing::Values(
    TFindCase{"RepeatsDoNotOverlap", "aa", "aaaa", {}, {1, 3}},
    TFindCase{"OddRunOfRepeats", "aa", "aaaaa", {}, {1, 3}},
    TFindCase{"PatternLongerThanLine", "begin", "beg", {}, {}},
    TFindCase{"PatternEqualsLine", "begin", "begin", {}, {1}},
    TFindCase{"EmptyLine", "x", "", {}, {}},
    TFindCase{"OneCharacterEveryOccurrence", "a", "banana", {}, {2, 4, 6}},
    TFindCase{"MatchAtEnd", "end", "xx end", {}, {4}},
    TFindCase{"MatchAtStartAndEnd", "ab", "ab--ab", {}, {1, 5}},
    TFindCase{"LastByteRepeatsInPattern", "abcab", "xabcabcabx abcab", {}, {2, 12}},
    TFindCase{"NearMissThenHit", "abcab", "abcaxabcab", {}, {6}},
    TFindCase{"ShiftFromByteAfterWindow", "needle", "haystack with a needle in it", {}, {17}},
    TFindCase{"AbsentWord", "qzxwvy", "procedure TForm1.Button1Click(Sender: TObject);", {}, {}},
    TFindCase{"CaseInsensitiveUpper", "BEGIN", "begin Begin BEGIN", {}, {1, 7, 13}},
    TFindCase{"CaseInsensitiveLowerPattern", "begin", "BeGiN", {}, {1}},
    TFindCase{"MatchCaseExactOnly", "BEGIN", "begin Begin BEGIN", {tsoMatchCase}, {13}},
    TFindCase{"FoldsAccentedCapitals", "\xE4rger", "\xC4RGER \xE4rger", {}, {1, 7}},
    TFindCase{"FoldsHighCapitals", "\x9A", "\x8A\x9A", {}, {1, 2}},
    TFindCase{"MatchCaseKeepsAccents", "\xE4", "\xC4\xE4", {tsoMatchCase}, {2}},
    TFindCase{"WholeWordSkipsInsideWords", "in", "begin in", {tsoWholeWord}, {7}},
    TFindCase{"UnderscoreIsWordCharacter", "in", "my_in", {tsoWholeWord}, {}},
    TFindCase{"DigitIsWordCharacter", "in", "in2", {tsoWholeWord}, {}},
    TFindCase{"AccentedLetterIsWordCharacter", "in", "\xE4in in\xE9", {tsoWholeWord}, {}},
    TFindCase{"LineEndsAreDelimiters", "in", "in", {tsoWholeWord}, {1}},
    TFindCase{"PunctuationDelimits", "x", "(x)+x.x", {tsoWholeWord}, {2, 5, 7}},
    TFindCase{"WholeWordAfterRejectedCandidate", "ab", "abab ab", {tsoWholeWord}, {6}},
    TFindCase{"WholeWordIgnoresCase", "Begin", "BEGIN beginx", {tsoWholeWord}, {1}},
    TFindCase{"BackwardsIsIgnored", "aa", "aaaa", {tsoBackwards}, {1, 3}},
    // UTF-8 lines: "Ä" is C3 84, "ä" C3 A4, "ã" C3 A3; U+3104 is E3 84 84.
    TFindCase{"Utf8FoldsWholeCharacters", "\xC3\xA4rger", "\xC3\x84RGER \xC3\xA4rger", {tsoUtf8}, {1, 8}},
    TFindCase{"Utf8FoldsCyrillic", "\xD0\xB4\xD0\xB0", "\xD0\x94\xD0\x90", {tsoUtf8}, {1}},
    TFindCase{"Utf8MatchCaseKeepsAccents", "\xC3\xA4", "\xC3\x84\xC3\xA4", {tsoUtf8, tsoMatchCase}, {3}},
    TFindCase{"Utf8LeadBytesDoNotFoldAlone", "\xC3\x84", "\xE3\x84\x84", {tsoUtf8}, {}},
    TFindCase{"Utf8SecondBytesDoNotFoldAlone", "\xC3\xA4", "\xC3\x84\xC4\x84", {tsoUtf8, tsoMatchCase}, {}},
    TFindCase{"Utf8LetterIsWordCharacter", "ber", "\xC3\xBC" "ber ber", {tsoUtf8, tsoWholeWord}, {7}},
    TFindCase{"Utf8WholeWordIgnoringCase", "\xC3\xA4", "\xC3\x84 x\xC3\x84", {tsoUtf8, tsoWholeWord}, {1}},
    TFindCase{"Utf8AsciiPatternFoldsAscii", "begin", "BEGIN \xC3\x84", {tsoUtf8}, {1}},
    TFindCase{"Utf8TruncatedSequenceIsCopied", "\xC3", "x\xC3", {tsoUtf8}, {2}}),
    [](const testing::TestParamInfo<TFindCase>& info) { return std::string(info.param.name); });

// Every position a plain left-to-right scan without overlaps finds, for random lines
// over a small alphabet where skip rules are most likely to jump over a match.
std::vector<int> NaiveFind(const std::string& pattern, const std::string& line)
{
    std::vector<int> positions;
    std::size_t from = 0;
    // The sum avoids an unsigned wrap when the pattern is longer than the line. An empty pattern
    // would leave from unchanged and never end the loop, so callers must pass at least one
    // character.
    while (from + pattern.size() <= line.size()) {
        const std::size_t at = line.find(pattern, from);
        if (at == std::string::npos) {
            break;
        }
        positions.push_back(static_cast<int>(at) + 1);
        // Skipping the whole match gives the engine's rule of no overlaps: "aa" in "aaaaa" yields
        // 1 and 3, and the last "a" stays alone.
        from = at + pattern.size();
    }
    return positions;
}

// Repeats in the pattern exercise both skip distances; mixed case exercises the
// folded tables, which the naive scan checks on lower-cased copies.
TEST(TextSearch, AgreesWithNaiveScanOnSmallAlphabet)
{
    struct TMode {
        TTextSearchOptions options;
        std::string_view alphabet;
    };
    // With case matched, "abAB" shows that capitals and small letters are kept apart; the last
    // mode expects them to be equal.
    const TMode modes[] = {{{tsoMatchCase}, "abc"}, {{tsoMatchCase}, "abAB"}, {{}, "abcAB"}};
    for (const TMode& mode : modes) {
        // The seed starts afresh for each mode, so a failure in one does not depend on how many
        // draws another made.
        unsigned seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7FFF;
        };
        auto randomText = [&](std::size_t length) {
            std::string text(length, ' ');
            for (char& ch : text) {
                ch = mode.alphabet[next() % mode.alphabet.size()];
            }
            return text;
        };
        const bool matchCase = mode.options.Contains(tsoMatchCase);
        auto lower = [matchCase](std::string text) {
            if (!matchCase) {
                for (char& ch : text) {
                    // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61) and leaves small letters
                    // alone. This holds for the letters used here but would change other
                    // characters, such as '_', so an alphabet with more than letters needs a real
                    // folding function.
                    ch = static_cast<char>(ch | 0x20);
                }
            }
            return text;
        };
        // The engine is kept for all rounds of a mode, so tables or matches surviving from an
        // earlier pattern would make a later round fail.
        TTextSearch engine;
        engine.ApplyOptions(mode.options);
        for (int round = 0; round < 2000; ++round) {
            const std::string pattern = randomText(1 + next() % 5);
            const std::string line = randomText(next() % 40);
            engine.AssignPattern(pattern);
            engine.FindInLine(line);
            // Only the reference gets lowered copies; the engine sees the mixed case and has to
            // fold it by itself.
            ASSERT_EQ(Positions(engine), NaiveFind(lower(pattern), lower(line)))
                << pattern << " in " << line << " alphabet " << mode.alphabet;
        }
    }
}

TEST(TextSearch, PatternAndCaseChangesTakeEffectOnTheNextSearch)
{
    TTextSearch engine;
    engine.AssignPattern("Ab");
    EXPECT_EQ(engine.FindInLine("ab"), 1);

    engine.AssignPattern("Ab");
    // Assigning an equal pattern must not hide the new options. Without the whole-word test "xab
    // ab" would give 2 matches instead of 1.
    engine.ApplyOptions({tsoWholeWord, tsoBackwards});
    EXPECT_EQ(engine.FindInLine("xab ab"), 1) << "same pattern and case mode, whole word now";

    // The pattern is not assigned again, so the engine has to bring its case handling up to date
    // from the options alone. Only "Ab" at 4 fits now.
    engine.ApplyOptions({tsoMatchCase, tsoWholeWord});
    EXPECT_EQ(engine.FindInLine("ab Ab"), 1) << "case mode changed";
    EXPECT_EQ(engine.MatchPosition(0), 4);

    engine.ApplyOptions({});
    EXPECT_EQ(engine.FindInLine("ab Ab"), 2) << "fold table rebuilt for case-insensitive";

    // The options stay in force when only the pattern changes. The shorter pattern matches at 2
    // and 5, so anything prepared for two characters must be gone.
    engine.AssignPattern("b");
    EXPECT_EQ(engine.FindInLine("ab Ab"), 2);
    EXPECT_EQ(engine.MatchPosition(1), 5);
}

TEST(TextSearch, EmptyPatternRaises)
{
    TTextSearch engine;
    try {
        // No pattern has been assigned yet, so a new engine starts in the state that raises.
        engine.FindInLine("text");
        FAIL() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Pattern is empty");
    }
}

TEST(TextSearch, ResultsAreReplacedAndIndexedSafely)
{
    TTextSearch engine;
    engine.AssignPattern("ab");
    EXPECT_EQ(engine.FindInLine("ab ab"), 2);
    // Valid positions start at 1, which leaves 0 free to mean that there is no such match, for
    // indexes below and beyond the list.
    EXPECT_EQ(engine.MatchPosition(-1), 0);
    EXPECT_EQ(engine.MatchPosition(2), 0);
    // The length comes out as the pattern's 2 characters even for an index without a match.
    EXPECT_EQ(engine.MatchLength(7), 2);
    // A search without a hit must also clear the two earlier matches; otherwise MatchPosition(0)
    // would still return 1.
    EXPECT_EQ(engine.FindInLine("a"), 0);
    EXPECT_EQ(engine.MatchCount(), 0);
    EXPECT_EQ(engine.MatchPosition(0), 0);
    // A failed search leaves the pattern in place, ready for the next line.
    EXPECT_EQ(engine.PatternText(), "ab");
    EXPECT_EQ(engine.ReplacementText("ab", "xy"), "xy");
}

TEST(TextSearch, DoesNotReadPastTheLine)
{
    // Each line sits in a heap block of its exact size, so the sanitizer build
    // catches a read of the byte after the last window.
    const std::string lines[] = {"a", "xa", "xxab", "abx", "xab", "ab", "abab", "xxxxxxxxb"};
    // Patterns and lines are all in small letters, so the case-sensitive NaiveFind agrees with an
    // engine left at its default options, which ignore case.
    for (const char* pattern : {"a", "ab", "xb", "bx"}) {
        TTextSearch engine;
        engine.AssignPattern(pattern);
        for (const std::string& line : lines) {
            const auto block = std::make_unique<char[]>(line.size());
            line.copy(block.get(), line.size());
            // The block has no terminating NUL, so the length has to travel with the view; a plain
            // char pointer would be read past its end.
            engine.FindInLine(std::string_view(block.get(), line.size()));
            EXPECT_EQ(Positions(engine), NaiveFind(pattern, line)) << pattern << " in " << line;
        }
    }
}

} // namespace
