// Selection text, word bounds and the End key's target.
#include "view/ViewSelection.h"

#include "documents/LineList.h"
#include "platform/Win1252.h"

#include <algorithm>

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
                                               const TCharSet& wordBreakChars)
{
    const auto isWord = [&](std::size_t i) {
        return IsWordByte(static_cast<unsigned char>(text[i]), identifierChars, wordBreakChars);
    };
    at = std::min(at, text.size());
    if (at == text.size() || !isWord(at)) {
        // Just after a word counts as on it.
        if (at > 0 && isWord(at - 1)) {
            --at;
        } else {
            return at < text.size() ? std::pair{at, at + 1} : std::pair{at, at};
        }
    }
    std::size_t first = at;
    while (first > 0 && isWord(first - 1)) {
        --first;
    }
    std::size_t last = at + 1;
    while (last < text.size() && isWord(last)) {
        ++last;
    }
    return {first, last};
}

std::size_t EnhancedEnd(std::string_view text, std::size_t caret)
{
    std::size_t nonBlankEnd = text.size();
    while (nonBlankEnd > 0 && (text[nonBlankEnd - 1] == ' ' || text[nonBlankEnd - 1] == '\t')) {
        --nonBlankEnd;
    }
    return caret == nonBlankEnd ? text.size() : nonBlankEnd;
}
