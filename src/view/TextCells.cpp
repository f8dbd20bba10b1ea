// Character cells over the bytes of a line.
#include "view/TextCells.h"

#include "documents/LineList.h"
#include "platform/Utf8.h"
#include "platform/Win1252.h"

namespace {

// Splits the bytes of a line into cells for drawing and caret steps; nothing is cached, so the
// results depend only on the arguments. DetectCoding picks the coding once, and the other cell
// functions take it as a parameter. CellAt must be given a byte where a cell starts; CellStart
// finds that byte from a position inside a cell, and NextCellStart and PrevCellStart step through
// it.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }


} // namespace

TCellCoding DetectCoding(std::string_view text)
{
    bool multiByte = false;
    if (Utf8::StartsWithBom(text) || (Utf8::Valid(text, multiByte) && multiByte)) {
        return TCellCoding::ccUtf8;
    }
    return TCellCoding::ccWindows1252;
}

TCellCoding DetectCoding(const TLineList& lines)
{
    // Also keeps Line(0) below from being asked of a document without lines.
    if (lines.Empty()) {
        return TCellCoding::ccWindows1252;
    }
    if (Utf8::StartsWithBom(lines.Line(0))) {
        return TCellCoding::ccUtf8;
    }
    bool multiByte = false;
    // One flag serves all lines, so this relies on Valid raising it and never clearing it. A
    // single invalid line settles the matter for the whole document.
    for (int i = 0; i < lines.Count(); ++i) {
        if (!Utf8::Valid(lines.Line(i), multiByte)) {
            return TCellCoding::ccWindows1252;
        }
    }
    return multiByte ? TCellCoding::ccUtf8 : TCellCoding::ccWindows1252;
}

bool IsWideCharacter(char32_t c)
{
    if (c < 0x1100) {
        return false;
    }
    struct TRange {
        char32_t first;
        char32_t last;
    };
    // Sorted; the blocks Unicode gives the East Asian width W or F.
    static constexpr TRange kWide[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
        {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
        {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
        {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    for (const TRange& range : kWide) {
        // The ranges are sorted, so a character below the next range lies in a gap: U+2000 passes
        // the first range, is below 0x231A and is narrow.
        if (c < range.first) {
            return false;
        }
        if (c <= range.last) {
            return true;
        }
    }
    return false;
}

TCell CellAt(std::string_view text, std::size_t at, TCellCoding coding)
{
    if (coding == TCellCoding::ccWindows1252) {
        return {at + 1, Win1252::ToUnicode(static_cast<std::uint8_t>(text[at]))};
    }
    if (at == 0 && Utf8::StartsWithBom(text)) {
        // A line holding just the mark has no cell to join it to, and decoding at byte 3 would
        // read past the end.
        if (text.size() == 3) {
            return {3, U' '};
        }
        const TCell next = CellAt(text, 3, coding);
        return {next.end, next.codePoint};
    }
    const Utf8::TSequence s = Utf8::Decode(text, at);
    return s.length == 0 ? TCell{at + 1, Utf8::kReplacement} : TCell{at + s.length, s.codePoint};
}

std::size_t CellStart(std::string_view text, std::size_t at, TCellCoding coding)
{
    if (coding == TCellCoding::ccWindows1252 || at == 0 || at >= text.size()) {
        return at;
    }
    // With a mark followed by a two-byte character the first cell ends at 5, so positions 1 to 4
    // all belong to the cell at 0.
    if (Utf8::StartsWithBom(text) && at < CellAt(text, 0, coding).end) {
        return 0;
    }
    // A cell starts at a byte that is no continuation byte; only such a byte
    // up to three places back can reach over `at`.
    std::size_t p = at;
    while (p > 0 && at - p < 3 && IsContinuation(static_cast<unsigned char>(text[p]))) {
        --p;
    }
    // In E2 82 AC, byte 2 walks back to 0, whose cell ends at 3, so 0 is returned. In 61 80, byte
    // 1 walks back to 0, but that cell ends at 1: the stray byte is a cell of its own.
    if (p < at && !IsContinuation(static_cast<unsigned char>(text[p])) && CellAt(text, p, coding).end > at) {
        return p;
    }
    return at;
}

std::size_t NextCellStart(std::string_view text, std::size_t at, TCellCoding coding)
{
    if (at >= text.size()) {
        return at + 1;
    }
    return CellAt(text, CellStart(text, at, coding), coding).end;
}

std::size_t PrevCellStart(std::string_view text, std::size_t at, TCellCoding coding)
{
    if (at == 0 || at > text.size()) {
        return at == 0 ? 0 : at - 1;
    }
    return CellStart(text, at - 1, coding);
}

void AppendUtf16(std::u16string& out, std::string_view text, TCellCoding coding)
{
    // A byte-order mark is dropped, but only where it opens the text.
    std::size_t i = coding == TCellCoding::ccUtf8 && Utf8::StartsWithBom(text) ? 3 : 0;
    while (i < text.size()) {
        const TCell cell = CellAt(text, i, coding);
        const char32_t cp = cell.codePoint;
        // UTF-16 needs a surrogate pair here: U+1F600 leaves 0xF600, giving D83D and DE00.
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i = cell.end;
    }
}
