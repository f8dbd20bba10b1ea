// Picking the match from the caret, walking through a document, and the scroll arithmetic of a find.
#include "search/FindDriver.h"

#include "TestFiles.h"
#include "documents/LineList.h"
#include "platform/Win1252.h"
#include "search/Utf8LowerReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using enum TTextSearchOption;

// Runs FindMatch from a caret and feeds the result through CaretAfterFind to get the next caret,
// as repeated finds do. Small cases pin the range rules in both directions; after them a slow
// reference search is compared with the driver on random text, UTF-8 text and real sources. Both
// sides get the same caret and options, and a walk moves on only after their results agree.
// Coordinates are written column first, then line, both counted from 1, while TLineList is indexed
// from 0.
struct TDriverCase {
    const char* name;
    std::string text; // LF-separated lines
    std::string pattern;
    TTextSearchOptions options;
    TBufferCoord caret;
    std::optional<TFindMatch> expected;
};

// GoogleTest finds this by argument-dependent lookup and then reports a case by its name rather
// than as a dump of its bytes.
void PrintTo(const TDriverCase& c, std::ostream* os) { *os << c.name; }

class FindMatchTest : public testing::TestWithParam<TDriverCase> {};

TEST_P(FindMatchTest, SelectsTheFirstMatchInRange)
{
    const TDriverCase& c = GetParam();
    TLineList lines;
    lines.LoadFromBytes(c.text);
    TTextSearch engine;
    const std::optional<TFindMatch> match = FindMatch(lines, engine, c.pattern, c.options, c.caret);
    // This has to be an ASSERT: if only one side held a match, the lines below would dereference
    // an empty optional.
    ASSERT_EQ(match.has_value(), c.expected.has_value());
    if (match) {
        EXPECT_EQ(match->Start.Char, c.expected->Start.Char);
        EXPECT_EQ(match->Start.Line, c.expected->Start.Line);
        EXPECT_EQ(match->Length, c.expected->Length);
    }
}

constexpr TTextSearchOptions kBack{tsoBackwards};

// Matches are counted from the start of the line, not from the caret. In "aaaa" the pattern "aa"
// matches at 1 and 3, so a forward find from column 2 gives 3 and not the overlapping 2.
// Backwards, a match must end at or before the caret: in "ab ab ab" from column 8 the match at 7
// would end at 9, so the one at 4 is taken.
INSTANTIATE_TEST_SUITE_P(Driver, FindMatchTest, testing::Values(
    TDriverCase{"ForwardTakesMatchAtCaret", "ab ab", "ab", {}, {4, 1}, TFindMatch{{4, 1}, 2}},
    TDriverCase{"ForwardSkipsMatchBeforeCaret", "ab ab", "ab", {}, {5, 1}, std::nullopt},
    TDriverCase{"ForwardGoesOnToNextLines", "ab ab\nxx\n  ab", "ab", {}, {5, 1}, TFindMatch{{3, 3}, 2}},
    TDriverCase{"ForwardFromPastLineEnd", "ab\nab", "ab", {}, {10, 1}, TFindMatch{{1, 2}, 2}},
    TDriverCase{"ForwardDoesNotWrap", "ab\nxx", "ab", {}, {1, 2}, std::nullopt},
    TDriverCase{"ForwardInsideRunOfRepeats", "aaaa", "aa", {}, {2, 1}, TFindMatch{{3, 1}, 2}},
    TDriverCase{"BackwardTakesMatchEndingAtCaret", "ab ab", "ab", kBack, {3, 1}, TFindMatch{{1, 1}, 2}},
    TDriverCase{"BackwardSkipsMatchReachingPastCaret", "ab ab", "ab", kBack, {2, 1}, std::nullopt},
    TDriverCase{"BackwardTakesLastMatchBeforeCaret", "ab ab ab", "ab", kBack, {8, 1}, TFindMatch{{4, 1}, 2}},
    TDriverCase{"BackwardGoesUpLines", "x ab\nyy\nzz", "ab", kBack, {1, 3}, TFindMatch{{3, 1}, 2}},
    TDriverCase{"BackwardDoesNotWrap", "xx\nab", "ab", kBack, {3, 1}, std::nullopt},
    TDriverCase{"BackwardFromBelowTheDocument", "ab\nab", "ab", kBack, {1, 5}, TFindMatch{{1, 2}, 2}},
    TDriverCase{"ForwardFromBelowTheDocument", "ab\nab", "ab", {}, {1, 5}, std::nullopt},
    TDriverCase{"EmptyDocumentForward", "", "ab", {}, {1, 1}, std::nullopt},
    TDriverCase{"EmptyDocumentBackward", "", "ab", kBack, {1, 1}, std::nullopt},
    TDriverCase{"EmptyPattern", "ab", "", {}, {1, 1}, std::nullopt},
    TDriverCase{"MatchCasePassedToEngine", "Begin BEGIN", "BEGIN", {tsoMatchCase}, {1, 1}, TFindMatch{{7, 1}, 5}},
    TDriverCase{"WholeWordPassedToEngine", "begin in", "in", {tsoWholeWord}, {1, 1}, TFindMatch{{7, 1}, 2}},
    TDriverCase{"BackwardWholeWord", "in begin\nxx", "in", TTextSearchOptions{tsoBackwards, tsoWholeWord}, {1, 2},
                TFindMatch{{1, 1}, 2}}),
    [](const testing::TestParamInfo<TDriverCase>& info) { return std::string(info.param.name); });

// Pressing Find again and again, with the caret where the last find left it.
std::vector<TFindMatch> Walk(const TLineList& lines, const std::string& pattern, TTextSearchOptions options,
                             TBufferCoord caret)
{
    // One engine serves the whole walk, so anything left over from one find would show up in the
    // next.
    TTextSearch engine;
    std::vector<TFindMatch> matches;
    while (const std::optional<TFindMatch> match = FindMatch(lines, engine, pattern, options, caret)) {
        matches.push_back(*match);
        // The next find starts from here, and the direction decides which end of the match the
        // caret takes.
        caret = CaretAfterFind(*match, options);
        // A caret that fails to move past its match would repeat the same find forever; the walks
        // in this test expect five matches.
        if (matches.size() > 100) {
            ADD_FAILURE() << "the walk does not end";
            break;
        }
    }
    return matches;
}

TEST(FindDriver, WalksThroughAllMatchesAndStopsAtTheEnds)
{
    TLineList lines;
    lines.LoadFromBytes("aaaa\n\nbaab aa\naa");
    const std::vector<TFindMatch> forward = {{{1, 1}, 2}, {{3, 1}, 2}, {{2, 3}, 2}, {{6, 3}, 2}, {{1, 4}, 2}};
    EXPECT_EQ(Walk(lines, "aa", {}, {1, 1}), forward);

    // The same list reversed is right only because both directions choose from the same
    // left-to-right matches. An odd run such as "aaa" would otherwise give 1 forwards and 2
    // backwards.
    const std::vector<TFindMatch> backward(forward.rbegin(), forward.rend());
    EXPECT_EQ(Walk(lines, "aa", kBack, {3, 4}), backward);
}

TEST(FindDriver, TurningRoundSelectsTheSameMatchAgain)
{
    TLineList lines;
    lines.LoadFromBytes("x end; end.");
    TTextSearch engine;
    // Column 4 lies inside the first "end", which starts at 3, so the match at 8 is found.
    const std::optional<TFindMatch> forward = FindMatch(lines, engine, "end", {}, {4, 1});
    ASSERT_TRUE(forward);
    // Start 8 plus length 3 puts the caret at 11, just after the match. The backward find accepts
    // a match ending exactly there, so it selects the same one.
    EXPECT_EQ(CaretAfterFind(*forward, {}), (TBufferCoord{11, 1}));
    const std::optional<TFindMatch> back = FindMatch(lines, engine, "end", kBack, CaretAfterFind(*forward, {}));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *forward);
    EXPECT_EQ(CaretAfterFind(*back, kBack), (TBufferCoord{8, 1}));
    // The backward find left the caret at the match's start, 8, and a forward find takes a match
    // that begins at the caret.
    EXPECT_EQ(FindMatch(lines, engine, "end", {}, CaretAfterFind(*back, kBack)), forward);
}

// The find rule spelled out without skipping: every line of the range in order, in
// each line a plain left-to-right scan that takes a folded window when it passes the
// whole-word test and then goes on after it.
std::vector<int> NaiveMatches(std::string_view rawLine, const std::string& rawPattern, TTextSearchOptions options)
{
    // The positions returned are offsets into the folded copy but are used as columns of the raw
    // line, so folding must keep the byte length of the text.
    const bool matchCase = options.Contains(tsoMatchCase);
    const bool utf8 = options.Contains(tsoUtf8);
    // UTF-8 text folds as whole characters, 8-bit text byte by byte.
    const std::string line = utf8 && !matchCase ? LowerUtf8Reference(rawLine) : std::string(rawLine);
    const std::string pattern = utf8 && !matchCase ? LowerUtf8Reference(rawPattern) : rawPattern;
    // UTF-8 text was lowered above when case is ignored, so its bytes pass through unchanged here.
    // Folding them one at a time could turn parts of different characters into equal bytes.
    auto fold = [matchCase, utf8](char c) {
        return matchCase || utf8 ? static_cast<std::uint8_t>(c) : Win1252::ToLower(static_cast<std::uint8_t>(c));
    };
    // In UTF-8 a byte from 0x80 up belongs to a multi-byte character, and each of these counts as
    // a word character.
    auto isWordChar = [&line, utf8](std::size_t i) {
        const auto c = static_cast<std::uint8_t>(line[i]);
        return Win1252::IsAlphaNumeric(c) || c == '_' || (utf8 && c >= 0x80);
    };
    std::vector<int> positions;
    std::size_t p = 0;
    // The sum is used because line.size() - pattern.size() would wrap round for a pattern longer
    // than the line. The pattern must not be empty: p would then stay where it is and the loop
    // would not end.
    while (p + pattern.size() <= line.size()) {
        bool equal = true;
        for (std::size_t k = 0; k < pattern.size() && equal; ++k) {
            equal = fold(line[p + k]) == fold(pattern[k]);
        }
        const std::size_t after = p + pattern.size();
        if (equal && options.Contains(tsoWholeWord)) {
            // The tests for the line's ends come first and keep p - 1 and after from indexing
            // outside the line.
            equal = (p == 0 || !isWordChar(p - 1)) && (after == line.size() || !isWordChar(after));
        }
        if (equal) {
            positions.push_back(static_cast<int>(p) + 1);
            // Going on behind the match keeps matches from overlapping. A window refused by the
            // whole-word test moves p by one byte only, since a valid match may begin inside it.
            p = after;
        } else {
            ++p;
        }
    }
    return positions;
}

// Builds the range from the caret to one end of the document and returns the first match lying
// wholly inside it, taken in the direction of the search.
std::optional<TFindMatch> ReferenceFind(const TLineList& lines, const std::string& pattern, TTextSearchOptions options,
                                        TBufferCoord caret)
{
    const bool backwards = options.Contains(tsoBackwards);
    TBufferCoord start{1, 1};
    // The end column is one past the last character, so a match that finishes the last line still
    // fits. The caret then replaces the end of the range for a backward find, or the start for a
    // forward one.
    TBufferCoord end{lines.Empty() ? 1 : static_cast<int>(lines.Line(lines.Count() - 1).size()) + 1, lines.Count()};
    (backwards ? end : start) = caret;
    const int len = static_cast<int>(pattern.size());
    // Both bounds are tested so that one condition serves both directions. A forward caret below
    // the document makes start.Line greater than end.Line, and the loop does not run at all.
    for (int line = backwards ? end.Line : start.Line; line >= start.Line && line <= end.Line;
         line += backwards ? -1 : 1) {
        std::vector<int> positions;
        // A backward caret may lie below the last line. Such lines yield no positions, and the
        // loop moves up into the document.
        if (line >= 1 && line <= lines.Count()) {
            positions = NaiveMatches(lines.Line(line - 1), pattern, options);
        }
        // The scan itself still runs left to right; only the order of choosing is turned, so that
        // the match nearest the caret comes first.
        if (backwards) {
            std::reverse(positions.begin(), positions.end());
        }
        for (const int p : positions) {
            // Columns limit only the first and last line of the range. Backwards from column 2 in
            // "ab ab", the ends 6 and 3 both exceed 2, so nothing is found.
            if ((line != start.Line || p >= start.Char) && (line != end.Line || p + len <= end.Char)) {
                return TFindMatch{{p, line}, len};
            }
        }
    }
    return std::nullopt;
}

std::string Describe(const std::optional<TFindMatch>& match)
{
    return match ? std::to_string(match->Start.Line) + ":" + std::to_string(match->Start.Char) : "none";
}

// Random documents built from a few pieces, mostly the first three: the driver,
// which skips lines by a prefilter over the whole text, picks what the plain rule picks.
void ExpectPlainRuleOnRandomDocuments(const std::vector<std::string>& pieces,
                                      const std::vector<std::string>& patternPieces, TTextSearchOptions always)
{
    // A fixed seed makes each run draw the same documents, so a failure can be repeated.
    unsigned seed = 99;
    auto next = [&seed](std::size_t bound) {
        // Unsigned arithmetic wraps by definition, which the generator relies on. The higher bits
        // are used because the low ones repeat after short periods. The result runs from 0 to
        // bound - 1, so bound must not be 0.
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 16) & 0x7FFF) % static_cast<unsigned>(bound);
    };
    TTextSearch engine;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (unsigned n = next(400); n > 0; --n) {
            // Two draws in three are limited to indexes 0 to 2, so pieces needs at least three
            // entries, and their order decides what fills the text.
            text += pieces[next(next(3) == 0 ? pieces.size() : 3)];
        }
        TLineList lines;
        lines.LoadFromBytes(text);
        std::string pattern;
        for (unsigned n = 1 + next(3); n > 0; --n) {
            pattern += patternPieces[next(patternPieces.size())];
        }
        // Options passed by the caller stay on in every round; only the three below are drawn.
        TTextSearchOptions options = always;
        for (const TTextSearchOption option : {tsoMatchCase, tsoWholeWord, tsoBackwards}) {
            if (next(2) == 0) {
                options.Include(option);
            }
        }
        // The column runs from 1 to 12, often past the end of a short line, and the line from 1 to
        // Count() + 2, which is below the document. Braces evaluate left to right, so the order of
        // the two draws is fixed.
        const TBufferCoord caret{1 + static_cast<int>(next(12)), 1 + static_cast<int>(next(lines.Count() + 2))};
        const std::optional<TFindMatch> expected = ReferenceFind(lines, pattern, options, caret);
        const std::optional<TFindMatch> match = FindMatch(lines, engine, pattern, options, caret);
        ASSERT_EQ(match, expected) << "pattern \"" << pattern << "\" caret " << caret.Line << ":" << caret.Char
                                   << " options " << int(options.Contains(tsoMatchCase))
                                   << int(options.Contains(tsoWholeWord)) << int(options.Contains(tsoBackwards))
                                   << " found " << Describe(match) << " expected " << Describe(expected);
    }
}

// Every kind of line break, NUL inside lines, word and non-word characters and both cases.
TEST(FindDriver, AgreesWithPlainRuleOnRandomDocuments)
{
    // NUL is built with a count because a "\0" literal would convert to an empty string. The line
    // feed is listed twice to double its share of the draws from the full list.
    ExpectPlainRuleOnRandomDocuments({"a", "A", "b", "_", " ", ".", "\xC4", "\xE4", std::string(1, '\0'), "\r", "\n", "\n"},
                                     {"a", "A", "b", "_", " ", "\xE4"}, {});
}

// UTF-8 capitals and small letters whose bytes differ in the lead byte (Ÿ, ÿ), in the
// second byte (Ä, ä, Д, д) or not at all when read byte by byte (Ã against U+3104),
// and a lead byte cut off.
TEST(FindDriver, AgreesWithPlainRuleOnRandomUtf8Documents)
{
    // A null locale only queries. The name is copied at once because the next setlocale call may
    // overwrite the returned buffer.
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    // A failed call leaves the locale as it was, so skipping here needs no restore.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        GTEST_SKIP() << "no C.UTF-8 locale";
    }
    ExpectPlainRuleOnRandomDocuments({"a", "A", "\xC3\xA4", "\xC3\x84", "\xC3\xA3", "\xC5\xB8", "\xC3\xBF",
                                      "\xD0\x94", "\xD0\xB4", "\xE3\x84\x84", "\xC3", "_", " ", "\r\n"},
                                     {"a", "A", "\xC3\xA4", "\xC3\x84", "\xC3\xBF", "\xC5\xB8", "\xD0\x94", " "},
                                     {tsoUtf8});
    // A failed ASSERT in the helper returns from the helper only, so this line still runs and
    // later tests get their locale back.
    std::setlocale(LC_CTYPE, saved.c_str());
}

// Real sources: walking every match of words taken from the file, forwards and
// backwards, with each option, gives the plain rule's series of matches.
TEST(FindDriver, AgreesWithPlainRuleOnFreePascalSources)
{
    namespace fs = std::filesystem;
    const fs::path root = "/usr/share/fpcsrc";
    std::error_code error;
    // With an error code, a path that cannot be examined counts as absent and skips the test
    // instead of throwing.
    if (!fs::exists(root, error)) {
        GTEST_SKIP() << "no Free Pascal sources installed";
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_regular_file(error) && (it->path().extension() == ".pas" || it->path().extension() == ".pp")) {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting makes the sample below the same on each run over the
    // same tree.
    std::sort(files.begin(), files.end());
    TTextSearch engine;
    unsigned seed = 7;
    auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 16) & 0x7FFF) % bound;
    };
    // Takes about a dozen files spread over the list: 1200 files give a step of 100, while 5 files
    // give 0, raised to 1 because a zero step would never end the loop.
    const std::size_t step = std::max<std::size_t>(1, files.size() / 12);
    for (std::size_t f = 0; f < files.size(); f += step) {
        SCOPED_TRACE(files[f].string());
        TLineList lines;
        lines.LoadFromBytes(TestFiles::Slurp(files[f]));
        if (lines.Count() < 2) {
            continue;
        }
        std::vector<std::string> patterns = {"begin", "END", "qzxv", ":=", "i"};
        // A blank line may be drawn, and then only the fixed patterns are used.
        const std::string_view sample = lines.Line(static_cast<int>(next(static_cast<unsigned>(lines.Count()))));
        if (!sample.empty()) {
            const std::size_t at = next(static_cast<unsigned>(sample.size()));
            // The sample is 1 to 12 bytes, cut short at the line's end and never empty, as
            // NaiveMatches requires. emplace_back is needed since a string is built from a
            // string_view only explicitly.
            patterns.emplace_back(sample.substr(at, 1 + next(12)));
        }
        for (const std::string& pattern : patterns) {
            for (const TTextSearchOptions options :
                 {TTextSearchOptions{}, TTextSearchOptions{tsoMatchCase}, TTextSearchOptions{tsoWholeWord},
                  TTextSearchOptions{tsoBackwards, tsoWholeWord}}) {
                const bool backwards = options.Contains(tsoBackwards);
                // Starting one line below the document leaves the last line without a column
                // limit, so a match at its very end is included.
                TBufferCoord caret = backwards ? TBufferCoord{1, lines.Count() + 1} : TBufferCoord{1, 1};
                // A bounded walk: the first matches of the series, enough to cross many lines.
                for (int walk = 0; walk < 40; ++walk) {
                    const std::optional<TFindMatch> expected = ReferenceFind(lines, pattern, options, caret);
                    const std::optional<TFindMatch> match = FindMatch(lines, engine, pattern, options, caret);
                    ASSERT_EQ(match, expected) << "pattern \"" << pattern << "\" from " << caret.Line << ":"
                                               << caret.Char << " found " << Describe(match);
                    if (!match) {
                        break;
                    }
                    // Both searches go on from the driver's match, which the assertion above has
                    // shown to equal the reference's.
                    caret = CaretAfterFind(*match, options);
                }
            }
        }
    }
}

} // namespace
