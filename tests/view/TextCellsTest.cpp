// Character cells over bytes: UTF-8 decoding, cell boundaries, the automatic choice and clipboard text.
#include "view/TextCells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how bytes are grouped into cells, the units that the view shows and the caret steps over.
// CellCase drives the decoding test, which walks a text from cell end to cell end; the next test
// steps forwards and backwards and compares the boundaries. The last two cover the choice of
// coding from the bytes and the conversion to UTF-16. Invalid UTF-8 is kept in view throughout:
// each bad byte is a cell of its own, shown as U+FFFD.
struct CellCase {
    std::string text;
    std::vector<std::size_t> ends; // the end of every cell in turn
    // Holds one code point for every entry in ends, so both lists have the same length.
    std::u32string shown;
};

TEST(TextCells, Utf8CellsCoverWholeSequencesAndInvalidBytesAlone)
{
    const CellCase cases[] = {
        {"ab", {1, 2}, U"ab"},
        {"\xC3\xB6x", {2, 3}, U"\u00F6x"},
        {"\xE2\x82\xAC", {3}, U"\u20AC"},
        {"\xF0\x9F\x98\x80!", {4, 5}, U"\U0001F600!"},
        {"\xFF\xC3", {1, 2}, U"\uFFFD\uFFFD"},                // invalid lead, sequence cut off
        {"\xC0\x80", {1, 2}, U"\uFFFD\uFFFD"},                // overlong
        {"\xED\xA0\x80", {1, 2, 3}, U"\uFFFD\uFFFD\uFFFD"},   // surrogate
        {"\xF4\x90\x80\x80", {1, 2, 3, 4}, U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xE2\x82x", {1, 2, 3}, U"\uFFFD\uFFFDx"},
        {"\x80\xC3\xA4", {1, 3}, U"\uFFFD\u00E4"},
        {"\xEF\xBB\xBF" "ab", {4, 5}, U"ab"},                  // the mark joins the first character
        {"\xEF\xBB\xBF", {3}, U" "},
        {"a\xEF\xBB\xBF", {1, 4}, U"a\uFEFF"},                // only at the start is it a mark
    };
    for (const CellCase& c : cases) {
        std::vector<std::size_t> ends;
        std::u32string shown;
        // The walk has no step of its own and goes on from the cell's end, so every cell must end
        // after it starts. For "\x80\xC3\xA4" it visits byte 0, a continuation byte with no lead,
        // and then byte 1, whose cell ends at 3.
        for (std::size_t at = 0; at < c.text.size();) {
            const TCell cell = CellAt(c.text, at, TCellCoding::ccUtf8);
            ends.push_back(cell.end);
            shown += cell.codePoint;
            at = cell.end;
        }
        EXPECT_EQ(ends, c.ends) << c.text;
        EXPECT_EQ(shown, c.shown) << c.text;
    }
}

TEST(TextCells, EveryByteFindsItsCellAndSteppingVisitsOnlyBoundaries)
{
    const std::string texts[] = {"G\xC3\xB6\xC3\x9F" "e", "\xEF\xBB\xBF" "\xC3\xA4" "b", "\x80\x80\xE2\x82\xAC\xE2\x82",
                                 "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "plain"};
    for (const TCellCoding coding : {TCellCoding::ccUtf8, TCellCoding::ccWindows1252}) {
        for (const std::string& text : texts) {
            // Both lists hold every boundary including 0 and the text's length. For the first text
            // in UTF-8 that is 0, 1, 2, 4, 6, 7, as its two middle letters have two bytes each.
            std::vector<std::size_t> forward{0};
            while (forward.back() < text.size()) {
                forward.push_back(NextCellStart(text, forward.back(), coding));
            }
            std::vector<std::size_t> backward{text.size()};
            while (backward.back() > 0) {
                backward.push_back(PrevCellStart(text, backward.back(), coding));
            }
            // Stepping back must meet exactly the boundaries found going forward. This is hardest
            // around cut-off sequences and the mark, where the bytes before a position do not show
            // at once where its cell began.
            EXPECT_EQ(std::vector<std::size_t>(backward.rbegin(), backward.rend()), forward) << text;
            for (std::size_t cell = 0; cell + 1 < forward.size(); ++cell) {
                // Bytes in the middle of a cell must lead back to its start, not just the boundary
                // itself.
                for (std::size_t at = forward[cell]; at < forward[cell + 1]; ++at) {
                    EXPECT_EQ(CellStart(text, at, coding), forward[cell]) << text << " byte " << at;
                }
            }
            if (coding == TCellCoding::ccWindows1252) {
                // One cell for each byte gives as many boundaries as bytes, plus the end.
                EXPECT_EQ(forward.size(), text.size() + 1);
            }
        }
    }
    // Past the end (virtual space) every step is one column.
    EXPECT_EQ(NextCellStart("ab", 5, TCellCoding::ccUtf8), 6u);
    EXPECT_EQ(PrevCellStart("ab", 5, TCellCoding::ccUtf8), 4u);
    EXPECT_EQ(CellStart("ab", 5, TCellCoding::ccUtf8), 5u);
}

TEST(TextCells, AutomaticChoiceWantsAMarkOrValidMultiByteText)
{
    struct Case {
        std::string text;
        TCellCoding coding;
    };
    // Plain ASCII has the same bytes in both codings, so it gives no reason for UTF-8 and falls to
    // Windows-1252. A sequence cut off at the end of the text counts as invalid, as "\xE2\x82"
    // shows.
    const Case cases[] = {
        {"", TCellCoding::ccWindows1252},
        {"plain ascii", TCellCoding::ccWindows1252},
        {"Gr\xC3\xB6\xC3\x9F" "e", TCellCoding::ccUtf8},
        {"Gr\xF6\xDF" "e", TCellCoding::ccWindows1252},
        {"\xC3\xB6 and \xF6", TCellCoding::ccWindows1252},   // one invalid byte spoils it
        {"\xEF\xBB\xBF" "ascii", TCellCoding::ccUtf8},
        {"\xEF\xBB\xBF\xFF", TCellCoding::ccUtf8},          // the mark decides
        {"\xE2\x82", TCellCoding::ccWindows1252},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectCoding(c.text), c.coding) << c.text;
    }
}

TEST(TextCells, ClipboardTextDecodesEachCodingAndDropsTheMark)
{
    struct Case {
        std::string text;
        TCellCoding coding;
        std::u16string expected;
    };
    // In Windows-1252 the byte 0x80 is the euro sign, and the mark's three bytes are ordinary
    // characters that must stay. In UTF-8 the mark is dropped and an invalid byte becomes U+FFFD.
    // The last character lies beyond U+FFFF and takes two UTF-16 units.
    const Case cases[] = {
        {"x\xE4\x80\r\n", TCellCoding::ccWindows1252, u"x\u00E4\u20AC\r\n"},
        {"\xEF\xBB\xBFGr\xC3\xB6\xC3\x9F" "e", TCellCoding::ccUtf8, u"Gr\u00F6\u00DFe"},
        {"\xEF\xBB\xBF", TCellCoding::ccWindows1252, u"\u00EF\u00BB\u00BF"},
        {"a\xFF" "b\xF0\x9F\x98\x80", TCellCoding::ccUtf8, u"a\uFFFDb\U0001F600"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, because AppendUtf16 adds to what the string already holds.
        std::u16string out;
        AppendUtf16(out, c.text, c.coding);
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

} // namespace
