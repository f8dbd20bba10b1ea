// Selection text, word bounds and the End key's target.
#include "view/ViewSelection.h"

#include "documents/LineList.h"
#include "platform/Win1252.h"
#include "view/TextCells.h"

#include <algorithm>

// Copies selected text out of a line list and finds the byte offsets where words and lines end,
// keeping no state between calls. A selection end past a line's last byte is clamped to the line's
// size before anything is copied. The word search moves by whole cells through CellStart,
// PrevCellStart and CellAt, so its bounds do not split a multi-byte character. It leaves the
// verdict on a single byte to IsWordByte.
std::string SelectedBytes(const TLineList& lines, TViewPosition begin, TViewPosition end)
{
    std::string out;
    if (lines.Empty() || !(begin < end)) {
        return out;
    }
    const int last = std::min(end.line, lines.Count() - 1);
    for (int line = begin.line; line <= last; ++line) {
        const std::string_view text = lines.Line(line);
        const std::size_t from = line == begin.line ? std::min(begin.byte, text.size()) : 0;
        const std::size_t to = line == end.line ? std::min(end.byte, text.size()) : text.size();
        if (from < to) {
            out.append(text.substr(from, to - from));
        }
        if (line < end.line && line < last) {
            out.append("\r\n");
        }
    }
    return out;
}

bool IsWordByte(unsigned char c, const TCharSet& identifierChars, const TCharSet& wordBreakChars)
{
    return (c == '_' || Win1252::IsAlphaNumeric(c)) && identifierChars.Contains(c) && !wordBreakChars.Contains(c);
}

std::pair<std::size_t, std::size_t> WordBounds(std::string_view text, std::size_t at, const TCharSet& identifierChars,
                                               const TCharSet& wordBreakChars, TCellCoding coding)
{
    const auto isWord = [&](std::size_t i) {
        const TCell cell = CellAt(text, i, coding);
        if (coding == TCellCoding::ccUtf8 && cell.codePoint >= 0x80) {
            // Letters beyond ASCII are several bytes here; the byte sets cannot judge them.
            return cell.codePoint != 0xFFFD;
        }
        return IsWordByte(static_cast<unsigned char>(text[i]), identifierChars, wordBreakChars);
    };
    at = CellStart(text, std::min(at, text.size()), coding);
    // In "ab cd", at 2 is the space, so the search restarts from 1 and gives {0, 2}; at 5 is the
    // end, and gives {3, 5}.
    if (at == text.size() || !isWord(at)) {
        // Just after a word counts as on it.
        const std::size_t before = PrevCellStart(text, at, coding);
        if (at > 0 && isWord(before)) {
            at = before;
        } else {
            return at < text.size() ? std::pair{at, CellAt(text, at, coding).end} : std::pair{at, at};
        }
    }
    std::size_t first = at;
    while (first > 0 && isWord(PrevCellStart(text, first, coding))) {
        first = PrevCellStart(text, first, coding);
    }
    std::size_t last = CellAt(text, at, coding).end;
    while (last < text.size() && isWord(last)) {
        last = CellAt(text, last, coding).end;
    }
    return {first, last};
}

std::size_t EnhancedEnd(std::string_view text, std::size_t caret)
{
    std::size_t nonBlankEnd = text.size();
    while (nonBlankEnd > 0 && (text[nonBlankEnd - 1] == ' ' || text[nonBlankEnd - 1] == '\t')) {
        --nonBlankEnd;
    }
    // For "ab" and two blanks, a caret at 4 goes to 2 and one at 2 goes to 4. On an all-blank line
    // the first stop is 0.
    return caret == nonBlankEnd ? text.size() : nonBlankEnd;
}
