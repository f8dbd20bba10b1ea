// Picking the match from the caret, walking through a document, and the scroll arithmetic of a find.
#include "search/FindDriver.h"

#include "documents/LineList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using enum TTextSearchOption;

struct TDriverCase {
    const char* name;
    std::string text; // LF-separated lines
    std::string pattern;
    TTextSearchOptions options;
    TBufferCoord caret;
    std::optional<TFindMatch> expected;
};

void PrintTo(const TDriverCase& c, std::ostream* os) { *os << c.name; }

class FindMatchTest : public testing::TestWithParam<TDriverCase> {};

TEST_P(FindMatchTest, SelectsTheFirstMatchInRange)
{
    const TDriverCase& c = GetParam();
    TLineList lines;
    lines.LoadFromBytes(c.text);
    TTextSearch engine;
    const std::optional<TFindMatch> match = FindMatch(lines, engine, c.pattern, c.options, c.caret);
    ASSERT_EQ(match.has_value(), c.expected.has_value());
    if (match) {
        EXPECT_EQ(match->Start.Char, c.expected->Start.Char);
        EXPECT_EQ(match->Start.Line, c.expected->Start.Line);
        EXPECT_EQ(match->Length, c.expected->Length);
    }
}

constexpr TTextSearchOptions kBack{tsoBackwards};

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
    TTextSearch engine;
    std::vector<TFindMatch> matches;
    while (const std::optional<TFindMatch> match = FindMatch(lines, engine, pattern, options, caret)) {
        matches.push_back(*match);
        caret = CaretAfterFind(*match, options);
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

    const std::vector<TFindMatch> backward(forward.rbegin(), forward.rend());
    EXPECT_EQ(Walk(lines, "aa", kBack, {3, 4}), backward);
}

TEST(FindDriver, TurningRoundSelectsTheSameMatchAgain)
{
    TLineList lines;
    lines.LoadFromBytes("x end; end.");
    TTextSearch engine;
    const std::optional<TFindMatch> forward = FindMatch(lines, engine, "end", {}, {4, 1});
    ASSERT_TRUE(forward);
    EXPECT_EQ(CaretAfterFind(*forward, {}), (TBufferCoord{11, 1}));
    const std::optional<TFindMatch> back = FindMatch(lines, engine, "end", kBack, CaretAfterFind(*forward, {}));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *forward);
    EXPECT_EQ(CaretAfterFind(*back, kBack), (TBufferCoord{8, 1}));
    EXPECT_EQ(FindMatch(lines, engine, "end", {}, CaretAfterFind(*back, kBack)), forward);
}

TEST(FindDriver, ScrollArithmetic)
{
    struct TRowCase {
        int row, top, rows, centered, minimal;
    };
    const TRowCase rows[] = {
        {10, 5, 20, 5, 5},      // visible: nothing moves
        {5, 5, 20, 5, 5},       // first visible row
        {4, 5, 20, 5, 4},       // just above: not centred, the minimal step shows it
        {3, 5, 20, 1, 3},       // centring clamps at the first row
        {50, 100, 20, 41, 50},  // far above: centred
        {23, 5, 20, 5, 5},      // last but one visible row
        {24, 5, 20, 15, 5},     // last visible row is centred
        {25, 5, 20, 16, 6},     // just below
        {1000, 1, 20, 991, 981},
        {1000, 1, 21, 990, 980},
        {7, 1, 1, 7, 7},        // a one-row window
    };
    for (const TRowCase& c : rows) {
        EXPECT_EQ(CenteredTopRow(c.row, c.top, c.rows), c.centered) << c.row << " " << c.top << " " << c.rows;
        EXPECT_EQ(MinimalTopRow(c.row, c.top, c.rows), c.minimal) << c.row << " " << c.top << " " << c.rows;
    }

    struct TColumnCase {
        int column, left, width, expected;
    };
    const TColumnCase columns[] = {{1, 5, 80, 1}, {5, 5, 80, 5}, {84, 5, 80, 5}, {85, 5, 80, 6}, {300, 1, 80, 221}};
    for (const TColumnCase& c : columns) {
        EXPECT_EQ(MinimalLeftColumn(c.column, c.left, c.width), c.expected) << c.column << " " << c.left;
    }
}

} // namespace
