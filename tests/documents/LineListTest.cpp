// Line splitting: every break form, NUL bytes, and the in-place terminators.
#include "documents/LineList.h"

#include "documents/LoadedLines.h"
#include "ReadableName.h"
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Checks how TLineList cuts bytes into lines, loaded at once, from a stream or in pieces. The
// parameterised cases pair bytes with expected lines and run through both TEST_P bodies, so a new
// case covers whole and piecewise loading together. Piecewise loading follows a fixed order:
// BeginLoad hands out the buffer, SplitLoaded is told how much of it is filled, and EndLoad fixes
// the final size. The remaining tests cover the line limit, terminators in the buffer, offsets,
// range states and reloading.
struct TSplitCase {
    std::string bytes;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TSplitCase. Without it a failure would print the parameter in a generic form.
void PrintTo(const TSplitCase& c, std::ostream* os) { *os << c.lines.size() << " lines"; }

class LineSplitting : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(LineSplitting, GivesTheExpectedLines)
{
    EXPECT_EQ(LoadedLines(GetParam().bytes), GetParam().lines);
    // Lengths are in bytes without the break, and the case without lines expects 0.
    std::size_t longest = 0;
    for (const std::string& line : GetParam().lines) {
        longest = std::max(longest, line.size());
    }
    TLineList lines;
    lines.LoadFromBytes(GetParam().bytes);
    EXPECT_EQ(lines.LongestLine(), longest);
}

// A reader that splits as the bytes arrive, cut anywhere (between the CR and the
// LF of a pair too), ends up with the lines and the text of one load in a piece.
TEST_P(LineSplitting, InPiecesGivesTheSameLinesWhereverTheCutsFall)
{
    const std::string& bytes = GetParam().bytes;
    TLineList whole;
    whole.LoadFromBytes(bytes);
    // Tries each pair of cuts with first <= second, equal cuts and both ends included, so empty
    // pieces occur as well. The 4 bytes of "a\r\nb" give 15 pairs; the work grows with the square
    // of the length, so keep the cases short.
    for (std::size_t first = 0; first <= bytes.size(); ++first) {
        for (std::size_t second = first; second <= bytes.size(); ++second) {
            TLineList pieces;
            // The pointer is fetched once and written through after SplitLoaded has run, so the
            // buffer must stay in place until EndLoad.
            char* data = pieces.BeginLoad(bytes.size());
            std::memcpy(data, bytes.data(), first);
            // The argument is the total filled so far, not the size of the newest piece.
            pieces.SplitLoaded(first);
            std::memcpy(data + first, bytes.data() + first, second - first);
            pieces.SplitLoaded(second);
            std::memcpy(data + second, bytes.data() + second, bytes.size() - second);
            // The third piece gets no SplitLoaded of its own; EndLoad has to split what is left.
            pieces.EndLoad(bytes.size());
            // Must be an ASSERT: the loop below indexes pieces with the count of whole.
            ASSERT_EQ(pieces.Count(), whole.Count()) << "cuts at " << first << ", " << second;
            EXPECT_EQ(pieces.Text(), whole.Text()) << "cuts at " << first << ", " << second;
            for (int i = 0; i < whole.Count(); ++i) {
                EXPECT_EQ(pieces.Line(i), whole.Line(i)) << "line " << i << ", cuts at " << first << ", " << second;
            }
            EXPECT_EQ(pieces.LongestLine(), whole.LongestLine());
        }
    }
}

// Line numbers are ints: a text with more lines than can be counted ends after the
// last of them, whole or in pieces, and says it was cut.
TEST(LineList, EndsAfterTheLastLineThatCanBeCounted)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        bool truncated;
    };
    const Case cases[] = {
        {"a\nb\nc"s, {"a", "b", "c"}, false},
        {"a\nb"s, {"a", "b"}, false},
        {"a\nb\nc\n"s, {"a", "b", "c"}, true}, // the empty fourth line is one too many
        {"a\r\nb\r\nc\r\nd\r\ne"s, {"a", "b", "c"}, true},
        {"a\rb\rc\r\n\n\n"s, {"a", "b", "c"}, true},
    };
    for (const Case& c : cases) {
        // Cut 0 leaves all splitting to EndLoad, and the full size leaves it none. The min below
        // is needed because "a\nb" has only 3 bytes, fewer than the cut at 5.
        for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{5}, c.bytes.size()}) {
            TLineList lines;
            lines.SetMaxLines(3);
            char* data = lines.BeginLoad(c.bytes.size());
            std::memcpy(data, c.bytes.data(), c.bytes.size());
            lines.SplitLoaded(std::min(cut, c.bytes.size()));
            // Before EndLoad the list can be full only if the break after the third line has been
            // split. With "a\nb\nc\n" cut at 5, three lines are there but the sixth byte, the
            // break that exceeds the limit, has not been looked at.
            EXPECT_EQ(lines.Full(), c.truncated && cut == c.bytes.size()) << c.bytes << " cut at " << cut;
            lines.EndLoad(c.bytes.size());
            std::vector<std::string> got;
            for (int i = 0; i < lines.Count(); ++i) {
                got.emplace_back(lines.Line(i));
            }
            EXPECT_EQ(got, c.lines) << c.bytes << " cut at " << cut;
            EXPECT_EQ(lines.Truncated(), c.truncated) << c.bytes;
            // The rest is not kept: the text is the lines and the breaks between them.
            const int last = lines.Count() - 1;
            // For "a\r\nb\r\nc\r\nd\r\ne" the third line starts at 6 and is 1 byte long, so 7
            // bytes remain, without the break after it.
            EXPECT_EQ(lines.ByteCount(), lines.LineOffset(last) + lines.Line(last).size()) << c.bytes;
        }
        TLineList again;
        again.SetMaxLines(3);
        again.LoadFromBytes("x");
        EXPECT_FALSE(again.Truncated()) << "a new load starts uncut";
    }
}

// A file that shrank while it was read ends where the reading did.
TEST(LineList, InPiecesEndsWhereTheReadingEnded)
{
    TLineList lines;
    // The 100 is only the expected size; 7 bytes arrive, and EndLoad with 7 must keep the unfilled
    // rest out of the lines.
    char* data = lines.BeginLoad(100);
    std::memcpy(data, "ab\r\ncd\r", 7);
    lines.SplitLoaded(7);
    lines.EndLoad(7);
    // The final CR ends "cd" and opens an empty third line, even though no LF can follow any more.
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Line(1), "cd");
    EXPECT_EQ(lines.Line(2), "");
    EXPECT_EQ(lines.ByteCount(), 7u);
    // Reusing the filled list shows that a load of nothing also removes the earlier lines.
    lines.BeginLoad(10);
    lines.EndLoad(0);
    EXPECT_TRUE(lines.Empty());
}


// Breaks separate lines, so n breaks give n + 1 lines, except that empty input gives none. CR LF
// counts once but LF CR twice: "\r\r\n\n" is CR, CR LF, LF, hence four empty lines. Literals
// holding a NUL need the s suffix on the expected side as well, or they would be cut short.
INSTANTIATE_TEST_SUITE_P(
    Breaks, LineSplitting,
    ::testing::Values(
        TSplitCase{""s, {}},
        TSplitCase{"a"s, {"a"}},
        TSplitCase{"a\r\n"s, {"a", ""}},
        TSplitCase{"a\r\nb"s, {"a", "b"}},
        TSplitCase{"a\rb\nc"s, {"a", "b", "c"}},
        TSplitCase{"a\n\rb"s, {"a", "", "b"}},
        TSplitCase{"\r\n"s, {"", ""}},
        TSplitCase{"a\0b\r"s, {"a\0b"s, ""}},
        TSplitCase{"\r"s, {"", ""}},
        TSplitCase{"\n\n"s, {"", "", ""}},
        TSplitCase{"\r\r\n\n"s, {"", "", "", ""}},
        TSplitCase{"x\0\ny"s, {"x\0"s, "y"}},
        TSplitCase{"x\0\r\ny"s, {"x\0"s, "y"}},
        TSplitCase{"\xEF\xBB\xBFunit"s, {"\xEF\xBB\xBFunit"}},
        TSplitCase{"\t\x01\x1A\x7F\xFF"s, {"\t\x01\x1A\x7F\xFF"}}),
    [](const ::testing::TestParamInfo<TSplitCase>& info) { return TestNames::ReadableName(info.index, info.param.bytes); });

TEST(LineList, SameLinesForEveryLineEndConvention)
{
    const std::vector<std::string> expected = {"unit A;", "", "end."};
    EXPECT_EQ(LoadedLines("unit A;\r\n\r\nend."), expected);
    EXPECT_EQ(LoadedLines("unit A;\n\nend."), expected);
    EXPECT_EQ(LoadedLines("unit A;\r\rend."), expected);
}

TEST(LineList, EveryLineIsNulTerminatedInPlace)
{
    TLineList lines;
    lines.LoadFromBytes("ab\r\ncd\re\nf");
    for (int i = 0; i < lines.Count(); ++i) {
        // Reading one past the view is allowed only because the list keeps a NUL there, also after
        // "f", which has no break in the input.
        const std::string_view line = lines.Line(i);
        EXPECT_EQ(line.data()[line.size()], '\0') << "line " << i;
    }
}

TEST(LineList, WholeTextMapsOffsetsToLines)
{
    TLineList lines;
    lines.LoadFromBytes("ab\r\ncd\re\n\nf");
    // Every line's stretch starts with its text and covers its break's remnant;
    // the stretches tile the whole text.
    const std::string_view text = lines.Text();
    // Asking for the offset of line Count() is valid and gives the end of the text.
    ASSERT_EQ(lines.LineOffset(lines.Count()), text.size());
    std::vector<int> lineOfEachByte;
    for (int i = 0; i < lines.Count(); ++i) {
        EXPECT_EQ(text.substr(lines.LineOffset(i), lines.Line(i).size()), lines.Line(i)) << "line " << i;
        EXPECT_EQ(text[lines.LineOffset(i) + lines.Line(i).size()], '\0') << "line " << i;
    }
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        lineOfEachByte.push_back(lines.LineAtOffset(offset));
    }
    EXPECT_EQ(lineOfEachByte, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 4, 4}));
}

TEST(LineList, NewLinesStartUnscanned)
{
    TLineList lines;
    lines.LoadFromBytes("a\nb\n");
    ASSERT_EQ(lines.Count(), 3);
    for (int i = 0; i < lines.Count(); ++i) {
        EXPECT_EQ(lines.RangeState(i), kNotScanned);
    }
    lines.SetRangeState(1, 7);
    EXPECT_EQ(lines.RangeState(1), 7);
}

TEST(LineList, EveryByteValueStaysInItsLine)
{
    std::string bytes;
    for (int c = 0; c < 256; ++c) {
        // The 254 other values, NUL included, must not split.
        if (c != '\r' && c != '\n') {
            bytes += static_cast<char>(c);
        }
    }
    const auto lines = LoadedLines(bytes);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], bytes);
}

TEST(LineList, LoadsFromAStreamFromItsStart)
{
    TMemoryStream stream(std::string("one\r\ntwo"));
    // Position 5 is where "two" begins; loading from there would give one line instead of two.
    stream.SetPosition(5);
    TLineList lines;
    lines.LoadFromStream(stream);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Line(1), "two");
    EXPECT_EQ(lines.ByteCount(), 8U);
}

TEST(LineList, ReloadingReplacesEverything)
{
    TLineList lines;
    lines.LoadFromBytes("a\nb\nc");
    lines.LoadFromBytes("z");
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Line(0), "z");
    lines.Clear();
    EXPECT_TRUE(lines.Empty());
}

} // namespace
