// The range scans over a line list and the test highlighter's tokens.
#include "highlight/RangeScan.h"

#include "TestHighlighter.h"
#include "RangeStates.h"
#include "documents/LineList.h"
#include "documents/LineReader.h"
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the lines it is asked to scan, to check where scans start and stop.
class TRecordingHighlighter : public TTestHighlighter {
public:
    // Checks the range scan functions with a small highlighter whose one multi-line range is the
    // brace comment. The recording class notes the index of each line started and then lets the
    // base class scan it, so the tests can compare which lines were scanned as well as the states
    // that resulted. A comment opened on one line and closed on a later one makes the end states
    // depend on the lines above. RangeStates reads the stored states back from the line list for
    // the comparison.
    void StartLine(std::string_view line, int lineIndex) override
    {
        scanned.push_back(lineIndex);
        TTestHighlighter::StartLine(line, lineIndex);
    }
    std::vector<int> scanned;
};

// "kind:text" for every token of one line, scanned from a given start state.
std::string Tokens(TCustomHighlighter& highlighter, std::string text, std::int32_t start)
{
    // The state has to be set before StartLine, which already reads the first token with it.
    highlighter.SetRangeState(start);
    // The explicit size keeps a NUL inside the text from shortening the view, and c_str supplies
    // the closing NUL that the test highlighter scans up to.
    highlighter.StartLine(std::string_view(text.c_str(), text.size()), 0);
    std::string out;
    int expectedStart = 0;
    while (!highlighter.AtLineEnd()) {
        EXPECT_EQ(highlighter.TokenStart(), expectedStart) << text;
        expectedStart += static_cast<int>(highlighter.TokenText().size());
        out += std::to_string(highlighter.TokenKind()) + ":" + highlighter.TokenText() + " ";
        highlighter.NextToken();
    }
    EXPECT_EQ(highlighter.TokenText(), "");
    out += "eol@" + std::to_string(highlighter.TokenStart()) + " rs" + std::to_string(highlighter.RangeState());
    return out;
}

TEST(TestHighlighterTokens, TokensAreContiguousAndEndAtTheFirstNul)
{
    TTestHighlighter h;
    struct Case {
        std::string text;
        std::int32_t start;
        std::string expected;
    };
    // A blank and the symbols after it form one token whose kind comes from the first byte, so "
    // +" is kind 4 but ":= " is kind 5. In the rows with a NUL, "eol@" gives the NUL's position
    // and the bytes after it have no effect: the last row stays in the comment although a brace
    // follows.
    const Case cases[] = {
        {"", 0, "eol@0 rs0"},
        {"", 1, "eol@0 rs1"},
        {"ab12 +", 0, "2:ab 1:12 4: + eol@6 rs0"},
        {"a:= b", 0, "2:a 5::=  2:b eol@5 rs0"},
        {"x{c\tc}y", 0, "2:x 3:{c\tc} 2:y eol@7 rs0"},
        {"a{open", 0, "2:a 3:{open eol@6 rs1"},
        {"still} 1", 1, "3:still} 4:  1:1 eol@8 rs0"},
        {"x\t{y", 0, "2:x 4:\t 3:{y eol@4 rs1"},
        {"ab" + std::string(1, '\0') + "cd", 0, "2:ab eol@2 rs0"},
        {std::string(1, '\0') + "x", 0, "eol@0 rs0"},
        {"\xE4\xFF:=", 0, "5:\xE4\xFF:= eol@4 rs0"},
        {"x{" + std::string(1, '\0') + "}", 0, "2:x 3:{ eol@2 rs1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tokens(h, c.text, c.start), c.expected);
    }
}

TEST(RangeScan, FullScanStoresEveryEndStateIncludingTheLast)
{
    TLineList lines;
    lines.LoadFromBytes("a\n{b\nc\nd}\ne{\n");
    TRecordingHighlighter h;
    ScanAllRanges(h, lines);
    // The line break at the end of the text makes a sixth, empty line. It starts inside the
    // comment that "e{" opened and therefore ends with state 1 too.
    EXPECT_EQ(RangeStates(lines), (std::vector<std::int32_t>{0, 1, 1, 0, 1, 1}));
    EXPECT_EQ(h.scanned, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(RangeScan, LineStartStatesFromAReaderAreTheFullScansAndStopEarly)
{
    // States at line ends: 0 1 1 0 1 1; a line's start state is the end state above it.
    const std::string text = "a\r\n{b\nc\rd}\ne{\n";
    const struct {
        const char* name;
        // The lines whose start states are wanted, in ascending order in each row.
        std::vector<std::int64_t> lines;
        std::vector<std::int32_t> states;
        std::vector<int> scanned;
    } cases[] = {
        {"every line", {0, 1, 2, 3, 4, 5}, {0, 0, 1, 1, 0, 1}, {0, 1, 2, 3, 4}},
        {"some, the scan stops before the last", {2, 4}, {1, 0}, {0, 1, 2, 3}},
        {"the first needs no scan", {0}, {0}, {}},
        {"past the end, the state after the last line", {3, 99}, {1, 1}, {0, 1, 2, 3, 4, 5}},
        {"none", {}, {}, {}},
    };
    for (const auto& c : cases) {
        // With chunks of two bytes the first one is "a" and CR, and the LF opens the second, so
        // the line end has to be recognised across the border.
        for (const std::size_t chunk : {std::size_t{2}, TLineReader::kDefaultChunkSize}) {
            SCOPED_TRACE(testing::Message() << c.name << ", chunks of " << chunk);
            TMemoryStream stream(text);
            TLineReader reader(stream, chunk);
            TRecordingHighlighter h;
            h.SetRangeState(TTestHighlighter::rsComment); // left over from another file
            // The old entry must be replaced, not added to; the row that asks for no lines expects
            // an empty result.
            std::vector<std::int32_t> states{7};
            ScanLineStartStates(h, reader, c.lines, states);
            EXPECT_EQ(states, c.states);
            EXPECT_EQ(h.scanned, c.scanned);
        }
    }
    // The reader splits as the line list does: its start states are the stored end states shifted down.
    TLineList lines;
    lines.LoadFromBytes(text);
    TTestHighlighter h;
    ScanAllRanges(h, lines);
    // The end states 0 1 1 0 1 1 become 0 0 1 1 0 1 once a 0 is put in front and the last one
    // dropped.
    std::vector<std::int32_t> shifted = RangeStates(lines);
    shifted.insert(shifted.begin(), 0);
    shifted.pop_back();
    EXPECT_EQ(shifted, cases[0].states);
}

TEST(RangeScan, FullScanStartsFromResetStateWhateverWasLeftBefore)
{
    TLineList lines;
    lines.LoadFromBytes("a\nb");
    TTestHighlighter h;
    h.SetRangeState(TTestHighlighter::rsComment);
    // Neither line has a closing brace, so a leftover comment state would give 1 and 1 instead of
    // 0 and 0.
    ScanAllRanges(h, lines);
    EXPECT_EQ(RangeStates(lines), (std::vector<std::int32_t>{0, 0}));
}

TEST(RangeScan, FullScanOfNoLinesScansNothing)
{
    TLineList lines;
    TRecordingHighlighter h;
    ScanAllRanges(h, lines);
    EXPECT_TRUE(h.scanned.empty());
}

TEST(RangeScan, ScanFromStopsAtTheFirstUnchangedEndState)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> stored; // states before the rescan
        int from;
        std::vector<int> scanned;
        // The last line scanned, or the last index of the list when the start lies past the end.
        int result;
        std::vector<std::int32_t> after;
    };
    // Lines: "a", "{b", "c", "d}", "e": true states 0 1 1 0 0.
    const Case cases[] = {
        {"all correct: stops on the first line", {0, 1, 1, 0, 0}, 1, {1}, 1, {0, 1, 1, 0, 0}},
        {"not scanned: runs to the end", {-1, -1, -1, -1, -1}, 0, {0, 1, 2, 3, 4}, 4, {0, 1, 1, 0, 0}},
        {"stale middle: stops after the repair", {0, 0, 0, 0, 0}, 1, {1, 2, 3}, 3, {0, 1, 1, 0, 0}},
        {"starts from the stored state above", {0, 1, -1, -1, -1}, 2, {2, 3, 4}, 4, {0, 1, 1, 0, 0}},
        {"last line", {0, 1, 1, 0, 7}, 4, {4}, 4, {0, 1, 1, 0, 0}},
        {"past the end", {0, 1, 1, 0, 0}, 5, {}, 4, {0, 1, 1, 0, 0}},
        {"negative counts as the first", {5, 1, 1, 0, 0}, -3, {0, 1}, 1, {0, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        TLineList lines;
        lines.LoadFromBytes("a\n{b\nc\nd}\ne");
        for (int i = 0; i < lines.Count(); ++i) {
            // The stored states are planted after loading, one for each of the five lines, so that
            // the rescan finds exactly these values to compare with.
            lines.SetRangeState(i, c.stored[static_cast<std::size_t>(i)]);
        }
        TRecordingHighlighter h;
        EXPECT_EQ(ScanRangesFrom(h, lines, c.from), c.result) << c.what;
        EXPECT_EQ(h.scanned, c.scanned) << c.what;
        EXPECT_EQ(RangeStates(lines), c.after) << c.what;
    }
}

TEST(RangeScan, StartLineScanUsesTheStateOfTheLineAbove)
{
    TLineList lines;
    lines.LoadFromBytes("{a\nb}c\nd");
    TTestHighlighter h;
    ScanAllRanges(h, lines);
    StartLineScan(h, lines, 1);
    EXPECT_EQ(h.TokenKind(), TTestHighlighter::tkComment);
    EXPECT_EQ(h.TokenText(), "b}");
    h.SetRangeState(TTestHighlighter::rsComment);
    StartLineScan(h, lines, 0); // line 0 always starts from the reset state
    EXPECT_EQ(h.TokenText(), "{a");
    StartLineScan(h, lines, 2);
    EXPECT_EQ(h.TokenKind(), TTestHighlighter::tkIdentifier);
}

} // namespace
