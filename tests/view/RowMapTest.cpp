// Tab expansion, row breaking of one line, and the row map of a document.
#include "view/RowMap.h"

#include "documents/LineList.h"
#include "view/LineLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const TCharSet kLetters = [] {
    TCharSet set = TCharSet::Range('a', 'z');
    for (int c = 'A'; c <= 'Z'; ++c) {
        set.Include(static_cast<std::uint8_t>(c));
    }
    return set;
}();

// The rows of a line joined by "|".
std::string Rows(const std::string& text, int columns, const TCharSet& wordChars = kLetters)
{
    const TRowBreaker breaker(text, columns, wordChars);
    std::string out;
    std::size_t start = 0;
    int guard = 0;
    do {
        const std::size_t end = breaker.RowEnd(start);
        if (!text.empty()) {
            EXPECT_GT(end, start) << "empty row in " << text;
        }
        out += (start == 0 ? "" : "|") + text.substr(start, end - start);
        start = end;
    } while (start < text.size() && ++guard < 1000);
    EXPECT_EQ(breaker.RowCount(), static_cast<int>(std::count(out.begin(), out.end(), '|')) + 1) << text;
    return out;
}

TEST(LineLayout, TabsReachTheNextMultipleOfEight)
{
    struct Case {
        std::string text;
        int columns;
    };
    const Case cases[] = {{"", 0}, {"abc", 3}, {"\t", 8}, {"a\t", 8}, {"1234567\t", 8}, {"12345678\t", 16},
                          {"\t\t", 16}, {"a\tb\tc", 17}, {std::string(1, '\0') + "\x01\t", 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnAfter(c.text, 0, c.text.size()), c.columns) << c.text;
    }
    EXPECT_EQ(ColumnAfter("\tx", 0, 2, 3), 9); // a tab from column 3 reaches 8
}

TEST(LineLayout, ColumnOfByteCountsVirtualSpacePastTheEnd)
{
    const std::string text = "ab\tc"; // a=0 b=1 tab=2..7 c=8, end at 9
    struct Case {
        std::size_t rowBegin;
        std::size_t byte;
        int col;
    };
    const Case cases[] = {{0, 0, 0}, {0, 2, 2}, {0, 3, 8}, {0, 4, 9}, {0, 6, 11},
                          {1, 1, 0}, {1, 3, 8}, {1, 5, 10}, {0, SIZE_MAX, INT_MAX}};
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnOfByte(text, c.rowBegin, c.byte), c.col) << c.rowBegin << " " << c.byte;
    }
}

TEST(LineLayout, ByteAtColumnPicksTheNearerEdge)
{
    const std::string text = "ab\tc"; // a=0 b=1 tab=2..7 c=8
    struct Case {
        int col;
        std::size_t byte;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {7, 3}, {8, 3}, {9, 4}, {50, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(ByteAtColumn(text, 0, text.size(), c.col), c.byte) << c.col;
    }
}

TEST(LineLayout, RowsBreakAfterNonWordCharactersOrAtTheLimit)
{
    struct Case {
        std::string text;
        int columns;
        std::string rows;
    };
    const Case cases[] = {
        {"", 5, ""},
        {"short", 5, "short"},
        {"sixsix", 5, "sixsi|x"},
        {"ab cd ef", 5, "ab |cd ef"},
        {"abc,defgh", 5, "abc,|defgh"},
        {"abcdefghijkl", 4, "abcd|efgh|ijkl"},
        {"a b c d e f", 3, "a |b |c |d |e f"},
        {"(abcdefgh)", 4, "(|abcd|efgh|)"},
        {"x\tyz", 8, "x\t|yz"},
        {"\t\t\t", 8, "\t|\t|\t"},
        {"\tabc", 4, "\t|abc"},       // a tab wider than the row still gets a row
        {"ab\xE4\xF6\xFC", 3, "ab\xE4|\xF6\xFC"}, // high bytes are breaks for a letters-only set
        {"abcdef", 1, "a|b|c|d|e|f"},
        {"ab", 0, "a|b"},               // no room counts as one column
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rows(c.text, c.columns), c.rows) << c.text << " in " << c.columns;
    }
}

TEST(RowMap, WithoutWrapEveryLineIsOneRowAndNothingIsStored)
{
    TLineList lines;
    lines.LoadFromBytes("a\n" + std::string(500, 'x') + "\nc");
    TRowMap map;
    map.Build(lines, false, 10, kLetters);
    EXPECT_EQ(map.RowCount(), 3);
    EXPECT_EQ(map.LineOfRow(1), 1);
    EXPECT_EQ(map.LineOfRow(99), 2);
    EXPECT_EQ(map.RowsOf(1), 1);
    EXPECT_EQ(map.MemoryBytes(), 0u);
    const TRowSpan span = map.Span(lines, 1, 0);
    EXPECT_EQ(span.end, 500u);
    EXPECT_TRUE(span.last);
}

TEST(RowMap, WrapMapsRowsToLinesBothWays)
{
    TLineList lines;
    // rows: "ab c"=1, "abcdefghij"=3 (4+4+2), ""=1, "\t\tx"=3, "end"=1
    lines.LoadFromBytes("ab c\nabcdefghij\n\n\t\tx\nend");
    TRowMap map;
    map.Build(lines, true, 4, kLetters);
    EXPECT_EQ(map.RowCount(), 9);
    const std::vector<int> firstRows = {0, 1, 4, 5, 8};
    for (int line = 0; line < 5; ++line) {
        EXPECT_EQ(map.FirstRow(line), firstRows[static_cast<std::size_t>(line)]) << line;
    }
    const std::vector<int> lineOfRow = {0, 1, 1, 1, 2, 3, 3, 3, 4};
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(map.LineOfRow(row), lineOfRow[static_cast<std::size_t>(row)]) << row;
    }
    EXPECT_EQ(map.LineOfRow(500), 4);
    EXPECT_EQ(map.RowInLine(lines, 1, 0), 0);
    EXPECT_EQ(map.RowInLine(lines, 1, 3), 0);
    EXPECT_EQ(map.RowInLine(lines, 1, 4), 1);
    EXPECT_EQ(map.RowInLine(lines, 1, 9), 2);
    EXPECT_EQ(map.RowInLine(lines, 1, 40), 2);
    const TRowSpan middle = map.Span(lines, 1, 1);
    EXPECT_EQ(middle.begin, 4u);
    EXPECT_EQ(middle.end, 8u);
    EXPECT_FALSE(middle.last);
    EXPECT_TRUE(map.Span(lines, 1, 2).last);
    EXPECT_LE(map.MemoryBytes(), (5u + 1u) * sizeof(std::uint32_t));
}

TEST(RowMap, WrapWithNothingLongStoresNothing)
{
    TLineList lines;
    lines.LoadFromBytes("one\ntwo\n\tthree");
    TRowMap map;
    map.Build(lines, true, 80, kLetters);
    EXPECT_EQ(map.RowCount(), 3);
    EXPECT_EQ(map.MemoryBytes(), 0u);
}

TEST(RowMap, EmptyDocumentHasNoRows)
{
    TLineList lines;
    TRowMap map;
    for (const bool wrap : {false, true}) {
        map.Build(lines, wrap, 10, kLetters);
        EXPECT_EQ(map.RowCount(), 0);
        EXPECT_EQ(map.LineOfRow(3), 0);
    }
}

} // namespace
