// Tab expansion, row breaking of one line, and the row map of a document.
#include "view/RowMap.h"

#include "documents/LineList.h"
#include "highlight/PasHighlighter.h"
#include "highlight/RangeScan.h"
#include "view/LineLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Checks how text is laid out in columns and rows, from single cells up to whole documents. The
// LineLayout tests measure columns and byte positions directly and run TRowBreaker through Rows,
// which walks a line row by row. The RowMap tests load a TLineList, build a TRowMap over it and
// ask for rows by line and lines by row. A map is either laid out at once with Build or begun with
// Start and completed by queries or time slices, and both ways must give the same answers.
// Expected rows are written as the line's text with "|" between rows.
const TCharSet kLetters = [] {
    TCharSet set = TCharSet::Range('a', 'z');
    // Digits, the underscore, blanks and bytes above 127 stay outside the set, so with these rules
    // a row may end after any of them.
    for (int c = 'A'; c <= 'Z'; ++c) {
        set.Include(static_cast<std::uint8_t>(c));
    }
    return set;
}();

// The rows of a line joined by "|".
std::string Rows(const std::string& text, int columns, const TWrapRules& rules = {kLetters},
                 std::vector<bool> tokenStarts = {})
{
    // Each row is asked for from the end of the one before, so the rows joined together give back
    // the whole text. The text itself must not contain "|", because the row count is checked
    // against the number of separators in the result.
    const TRowBreaker breaker(text, columns, rules, std::move(tokenStarts));
    std::string out;
    std::size_t start = 0;
    int guard = 0;
    // The body runs once even for an empty text, which therefore counts as one empty row. The
    // guard ends the loop after 1000 rounds if RowEnd stops moving forward, so a faulty breaker
    // fails the test and does not hang it.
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
    // In "a\tb\tc" the a ends at column 1, the tab at 8, b at 9, the second tab at 16 and c at 17.
    // A tab that starts on a stop takes a full eight columns, so "12345678\t" ends at 16. The last
    // case builds its zero byte with a constructor because a plain literal would end there; both
    // control bytes take one column each.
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
    // Columns count from the row's first byte, tab stops included: in a row starting at byte 1, b
    // takes column 0 and the tab fills 1 to 7, so byte 3 is at column 8. Past the end every byte
    // adds one column, so byte 6 is two beyond the end at 9 and gives 11. The largest byte value
    // must stop at INT_MAX and not wrap round.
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
    // The tab lies between the edges 2 and 8. Column 4 is nearer to 2 and gives byte 2, while
    // column 5 is equally far from both and goes to the right edge, byte 3. A column past the end
    // gives the text's length.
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
    // A row ends after its last non-word character that fits, not before a blank that follows it.
    // "ab cd" would fill five columns exactly, but the blank after it does not fit, so the row
    // falls back to the break after "ab ". Where a row has no break at all it is cut at the limit,
    // as in "sixsi|x".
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

// Token starts marked by "|" in a spelled-out line: "a|:=|$FF" starts tokens at 0, 1 and 3.
std::pair<std::string, std::vector<bool>> Tokens(std::string_view marked)
{
    std::string text;
    std::vector<bool> starts;
    // The first character starts a token even without a leading "|".
    bool next = true;
    for (const char c : marked) {
        if (c == '|') {
            next = true;
            continue;
        }
        text += c;
        starts.push_back(next);
        next = false;
    }
    // One extra entry stands for the end of the line, so the vector is one longer than the text
    // and the end counts as a token boundary.
    starts.push_back(true);
    return {text, starts};
}

TEST(LineLayout, RowsEndInsideATokenOnlyAtBlanks)
{
    // Digits and the underscore join the letters here, so that a number or name is not broken by
    // the character rule alone and the token rule shows in the cases.
    const TCharSet identifiers = [] {
        TCharSet set = kLetters;
        for (int c = '0'; c <= '9'; ++c) {
            set.Include(static_cast<std::uint8_t>(c));
        }
        set.Include('_');
        return set;
    }();
    struct Case {
        std::string marked; // tokens split by "|"
        int columns;
        std::string rows;
    };
    // In "x := $FF00;" with 7 columns the "$" is a non-word character, but a break after it at
    // byte 6 lies inside a token, so the row ends at byte 5, where the token starts. The comment
    // case is a single token, so its "." and "," give no break and only its blanks do. The quoted
    // string has neither blanks nor inner token starts and is cut every five columns.
    const Case cases[] = {
        {"x| |:=| |$FF00|;", 7, "x := |$FF00;"},
        {"x| |:=| |6.2831853e0|;", 11, "x := |6.2831853e0|;"},
        {"Self|.|FItems|.|Count", 10, "Self.|FItems.|Count"},
        {"{ a.b,c d }", 8, "{ a.b,c |d }"},
        {"'1,2,3,4,5,6'", 5, "'1,2,|3,4,5|,6'"}, // one word longer than the row: cut at the limit
        {"a|+|b|+|c", 2, "a+|b+|c"},
    };
    for (const Case& c : cases) {
        auto [text, starts] = Tokens(c.marked);
        EXPECT_EQ(Rows(text, c.columns, {identifiers}, starts), c.rows) << c.marked;
    }
}

TEST(LineLayout, Utf8CellsCountOneColumnAndStayWhole)
{
    const TWrapRules utf8{kLetters, TCellCoding::ccUtf8};
    // The literal is split before the e because a hex escape takes in every hex digit that
    // follows, and e is one.
    const std::string gross = "Gr\xC3\xB6\xC3\x9F" "e"; // five characters, seven bytes
    EXPECT_EQ(ColumnAfter(gross, 0, gross.size(), 0, TCellCoding::ccUtf8), 5);
    EXPECT_EQ(ColumnAfter(gross, 0, gross.size()), 7);
    // The six bytes are the mark's three, x, the tab and y: x ends at column 1, the tab at 8 and y
    // at 9. Had the mark taken a column, the tab would hide it, which is why the next cases put a
    // tab directly after the mark.
    EXPECT_EQ(ColumnAfter("\xEF\xBB\xBFx	y", 0, 6, 0, TCellCoding::ccUtf8), 9); // the mark takes no column
    // A tab right after the mark still reaches the next tab stop, in every measure.
    const std::string markTab = "\xEF\xBB\xBF\tx";
    EXPECT_EQ(ColumnAfter(markTab, 0, markTab.size(), 0, TCellCoding::ccUtf8), 9);
    // Column 8 is the tab's right edge, and the byte there is 4: three for the mark and one for
    // the tab.
    EXPECT_EQ(ByteAtColumn(markTab, 0, markTab.size(), 8, TCellCoding::ccUtf8), 4u);
    EXPECT_EQ(Rows(markTab, 8, utf8), "\xEF\xBB\xBF\t|x");
    EXPECT_EQ(ByteAtColumn(gross, 0, gross.size(), 3, TCellCoding::ccUtf8), 4u);
    EXPECT_EQ(ByteAtColumn(gross, 0, gross.size(), 9, TCellCoding::ccUtf8), gross.size());
    // Multi-byte letters are part of words; an invalid byte is a cell of its own.
    EXPECT_EQ(Rows(gross + " " + gross, 6, utf8), gross + " |" + gross);
    // The limit counts characters and not bytes: the first row holds four characters in six bytes,
    // the second four in five bytes.
    EXPECT_EQ(Rows(gross + gross, 4, utf8), "Gr\xC3\xB6\xC3\x9F|eGr\xC3\xB6|\xC3\x9F" "e");
    EXPECT_EQ(Rows("\xE2\x82\xAC\xFF\xE2\x82\xAC", 1, utf8), "\xE2\x82\xAC|\xFF|\xE2\x82\xAC");
}

TEST(LineLayout, WideCharactersTakeTwoColumnsAndNeverSplitAcrossRows)
{
    struct WidthCase {
        char32_t c;
        int columns;
    };
    // Ideographs, kana, Hangul and fullwidth forms are wide; halfwidth kana, Cyrillic and the euro are not.
    const WidthCase widths[] = {{U'a', 1},      {U'\u0416', 1}, {U'\u20AC', 1}, {U'\u4E2D', 2}, {U'\u3042', 2},
                                {U'\uAC00', 2}, {U'\uFF21', 2}, {U'\uFF71', 1}, {U'\u3000', 2}, {U'\U00020000', 2},
                                {U'\U0001F600', 2}, {U'\u1100', 2}, {U'\u303F', 1}};
    for (const WidthCase& w : widths) {
        EXPECT_EQ(CellWidth(TCell{1, w.c}, 0), w.columns) << static_cast<std::uint32_t>(w.c);
    }
    const TWrapRules utf8{kLetters, TCellCoding::ccUtf8};
    const std::string zhong = "\xE4\xB8\xAD"; // one ideograph, three bytes
    const std::string text = "a" + zhong + zhong + "b";
    EXPECT_EQ(ColumnAfter(text, 0, text.size(), 0, TCellCoding::ccUtf8), 6);
    // The first ideograph covers bytes 1 to 3 and columns 1 and 2, so byte 4, where the second one
    // starts, is at column 3.
    EXPECT_EQ(ColumnOfByte(text, 0, 4, TCellCoding::ccUtf8), 3);
    // A click on either half of a wide character lands before or after it, by the nearer edge.
    EXPECT_EQ(ByteAtColumn(text, 0, text.size(), 1, TCellCoding::ccUtf8), 1u);
    // Column 2 is halfway between the edges 1 and 3, and a tie goes to the right edge, byte 4.
    EXPECT_EQ(ByteAtColumn(text, 0, text.size(), 2, TCellCoding::ccUtf8), 4u);
    // A wide character that does not fit in the row goes to the next one; a row of one column still takes it.
    EXPECT_EQ(Rows(text, 4, utf8), "a" + zhong + "|" + zhong + "b");
    EXPECT_EQ(Rows(zhong + zhong, 1, utf8), zhong + "|" + zhong);
}

TEST(RowMap, WithAHighlighterRowsEndWhereTokensEnd)
{
    const std::string text = "x := $FF00 + 6.2831853e0; { a comment.with,marks }";
    const std::size_t comment = text.find('{');
    TLineList lines;
    lines.LoadFromBytes(text + "\nshort");
    TPasHighlighter pas;
    ScanAllRanges(pas, lines);
    TRowMap map;
    // From a width that holds the longest token up.
    for (int columns = 11; columns <= 40; ++columns) {
        map.Build(lines, true, columns, {pas.IdentifierChars()}, &pas);
        // The last row is left out, since it ends with the line. This also keeps text[end] below
        // within the string.
        for (int k = 0; k + 1 < map.RowsOf(0); ++k) {
            const std::size_t end = map.Span(lines, 0, k).end;
            // The token $FF00 covers bytes 5 to 9 and the number bytes 13 to 23. A row may end at
            // a token's first byte or just after its last, so only the positions strictly between
            // are wrong.
            EXPECT_FALSE(end > 5 && end < 10) << "inside $FF00 at " << columns;
            EXPECT_FALSE(end > 13 && end < 24) << "inside the number at " << columns;
            // The comment's longest word has 18 characters; narrower rows cut it.
            if (end > comment && columns >= 18) {
                EXPECT_TRUE(text[end - 1] == ' ' || text[end] == ' ') << "inside the comment at " << columns;
            }
            // The byte at a row's end already belongs to the next row.
            EXPECT_EQ(map.RowInLine(lines, 0, end), k + 1);
        }
        EXPECT_EQ(map.FirstRow(1), map.RowsOf(0));
    }
}

TEST(RowMap, WithoutWrapEveryLineIsOneRowAndNothingIsStored)
{
    TLineList lines;
    lines.LoadFromBytes("a\n" + std::string(500, 'x') + "\nc");
    TRowMap map;
    // The width of 10 must have no effect while wrapping is off, although the middle line has 500
    // characters.
    map.Build(lines, false, 10, {kLetters});
    EXPECT_EQ(map.RowCount(), 3);
    EXPECT_EQ(map.LineOfRow(1), 1);
    // A row past the end gives the last line.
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
    map.Build(lines, true, 4, {kLetters});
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
    // A byte past the end of the line, as a caret in virtual space has, belongs to the line's last
    // row.
    EXPECT_EQ(map.RowInLine(lines, 1, 40), 2);
    const TRowSpan middle = map.Span(lines, 1, 1);
    EXPECT_EQ(middle.begin, 4u);
    EXPECT_EQ(middle.end, 8u);
    EXPECT_FALSE(middle.last);
    EXPECT_TRUE(map.Span(lines, 1, 2).last);
    // The map may keep at most one 32-bit number for each line and one more, here 24 bytes for
    // five lines. The bound leaves room for a smaller store.
    EXPECT_LE(map.MemoryBytes(), (5u + 1u) * sizeof(std::uint32_t));
}

TEST(RowMap, WrapWithNothingLongStoresNothing)
{
    TLineList lines;
    lines.LoadFromBytes("one\ntwo\n\tthree");
    TRowMap map;
    // Wrapping is on, but the longest line takes 13 columns, tab included. With one row for every
    // line, row and line numbers are equal and nothing needs to be kept.
    map.Build(lines, true, 80, {kLetters});
    EXPECT_EQ(map.RowCount(), 3);
    EXPECT_EQ(map.MemoryBytes(), 0u);
}

// Lines of every kind for the layout: short, long, tabbed, empty, one long word.
std::string MixedDocument(int lineCount)
{
    std::string text;
    for (int i = 0; i < lineCount; ++i) {
        // The periods 6 for the kind of line, 40 and 50 for the lengths and 7 for the line ending
        // do not fall together, so the kinds appear in many lengths and with both endings.
        switch (i % 6) {
        case 0: text += "x := " + std::to_string(i) + ";"; break;
        case 1: text += std::string(static_cast<std::size_t>(i % 40), 'w') + " and some more words here"; break;
        case 2: text += "\t\tif a then\tb := 'a string with blanks';"; break;
        case 3: break;
        case 4: text += "{ a comment " + std::string(static_cast<std::size_t>(i % 50), '.') + " }"; break;
        default: text += "short"; break;
        }
        text += i % 7 == 0 ? "\r\n" : "\n";
    }
    return text;
}

TEST(RowMap, LazyLayoutAnswersEveryQueryAsTheFullLayout)
{
    TLineList lines;
    lines.LoadFromBytes(MixedDocument(300));
    TPasHighlighter pas;
    TRowMap full;
    full.Build(lines, true, 11, {pas.IdentifierChars()}, &pas);
    // If few lines wrapped, row and line numbers would nearly agree and a wrong lazy answer could
    // pass unnoticed.
    ASSERT_GT(full.RowCount(), lines.Count() + 100) << "the document must wrap a lot to show anything";
    const int rows = full.RowCount();

    // Queries from the end, from the middle, by line and by row, and slices.
    using TQuery = void (*)(const TRowMap&, const TLineList&, int);
    // Each of these can be the first call on a fresh map, and so decides how far the layout goes
    // before the comparison. The remainder by LineCount keeps the line index valid for start rows
    // beyond the number of lines.
    const TQuery queries[] = {
        [](const TRowMap& m, const TLineList&, int r) { m.LineOfRow(r); },
        [](const TRowMap& m, const TLineList&, int r) { m.FirstRow(r / 2 % m.LineCount()); },
        [](const TRowMap& m, const TLineList& l, int r) { m.Span(l, r / 3 % m.LineCount(), 0); },
        [](const TRowMap& m, const TLineList&, int r) { m.ClampRow(r); },
    };
    for (const TQuery query : queries) {
        for (const int start : {rows - 1, rows / 2, 0, rows + 50}) {
            // A new map for every pair of query and start row, as an earlier query would have laid
            // out lines already.
            TRowMap lazy;
            lazy.Start(lines, true, 11, {pas.IdentifierChars()}, &pas);
            query(lazy, lines, start);
            // A line not laid out counts as one row and can only grow, since no line takes fewer
            // than one.
            EXPECT_LE(lazy.RowCount(), rows) << "the provisional count never exceeds the final one";
            // The walk begins two rows past the end and goes backwards, so answers for rows out of
            // range are compared as well.
            for (int row = rows + 2; row >= 0; row -= 7) {
                ASSERT_EQ(lazy.LineOfRow(row), full.LineOfRow(row)) << "row " << row << " from " << start;
                ASSERT_EQ(lazy.ClampRow(row), full.ClampRow(row)) << "row " << row << " from " << start;
            }
            for (int line = 0; line < lines.Count(); line += 5) {
                ASSERT_EQ(lazy.FirstRow(line), full.FirstRow(line)) << "line " << line;
                ASSERT_EQ(lazy.RowInLine(lines, line, 9), full.RowInLine(lines, line, 9)) << "line " << line;
            }
            EXPECT_EQ(lazy.RowCount(), rows);
        }
    }
}

TEST(RowMap, LazyLayoutWaitsForQueriesAndSlices)
{
    TLineList lines;
    lines.LoadFromBytes(MixedDocument(3000));
    TRowMap full;
    full.Build(lines, true, 9, {kLetters});
    TRowMap lazy;
    lazy.Start(lines, true, 9, {kLetters});
    EXPECT_FALSE(lazy.Finished());
    EXPECT_EQ(lazy.RowCount(), lines.Count()) << "one row for each line not laid out";
    EXPECT_EQ(lazy.LineOfRow(40), full.LineOfRow(40));
    EXPECT_FALSE(lazy.Finished()) << "a row near the top needs only the lines above it";
    const int early = lazy.RowCount();
    EXPECT_GT(early, lines.Count());
    // A deadline already past still lays out one stretch of lines, and each slice goes on where the last stopped.
    int slices = 0;
    // The deadline has passed by the time it is checked, so every call gets the least possible
    // work. Each must still move on, or the loop would not end; the assertion stops it after as
    // many slices as there are lines.
    while (!lazy.LayOutUntil(TRowMap::TClock::now())) {
        ++slices;
        ASSERT_LE(slices, lines.Count());
    }
    // More than one slice shows that a call with an expired deadline returns early and does not
    // complete the document.
    EXPECT_GT(slices, 1);
    EXPECT_EQ(lazy.RowCount(), full.RowCount());
    EXPECT_EQ(lazy.MemoryBytes(), full.MemoryBytes());
}

TEST(RowMap, EmptyDocumentHasNoRows)
{
    TLineList lines;
    TRowMap map;
    for (const bool wrap : {false, true}) {
        map.Build(lines, wrap, 10, {kLetters});
        EXPECT_EQ(map.RowCount(), 0);
        EXPECT_EQ(map.LineOfRow(3), 0);
    }
}

} // namespace
