// Walking a document's lines from the caret to the match a find selects.
#include "search/FindDriver.h"

#include "documents/LineList.h"

#include <algorithm>
#include <string_view>

namespace {

std::string_view LineText(const TLineList& lines, int line)
{
    if (line < 1 || line > lines.Count()) {
        return {};
    }
    return lines.Line(line - 1);
}

} // namespace

std::optional<TFindMatch> FindMatch(const TLineList& lines, TTextSearchCustom& engine, const std::string& pattern,
                                    TTextSearchOptions options, TBufferCoord caret)
{
    if (pattern.empty()) {
        return std::nullopt;
    }
    const bool backwards = options.Contains(TTextSearchOption::tsoBackwards);
    TBufferCoord start{1, 1};
    TBufferCoord end{1, 0};
    if (!lines.Empty()) {
        end = {static_cast<int>(LineText(lines, lines.Count()).size()) + 1, lines.Count()};
    }
    if (backwards) {
        end = caret;
    } else {
        start = caret;
    }

    engine.ApplyOptions(options);
    engine.AssignPattern(pattern);
    const int step = backwards ? -1 : 1;
    for (int line = backwards ? end.Line : start.Line; line >= start.Line && line <= end.Line; line += step) {
        const int count = engine.FindInLine(LineText(lines, line));
        for (int i = 0; i < count; ++i) {
            const int index = backwards ? count - 1 - i : i;
            const int position = engine.MatchPosition(index);
            const int length = engine.MatchLength(index);
            if (line == start.Line && position < start.Char) {
                continue;
            }
            if (line == end.Line && position + length > end.Char) {
                continue;
            }
            return TFindMatch{{position, line}, length};
        }
    }
    return std::nullopt;
}

TBufferCoord CaretAfterFind(const TFindMatch& match, TTextSearchOptions options)
{
    if (options.Contains(TTextSearchOption::tsoBackwards)) {
        return match.Start;
    }
    return {match.Start.Char + match.Length, match.Start.Line};
}

int CenteredTopRow(int row, int topRow, int rowsInWindow)
{
    const int half = rowsInWindow / 2;
    if (row < topRow - 1) {
        return std::max(1, row - half + 1);
    }
    if (row > topRow + rowsInWindow - 2) {
        return row - rowsInWindow + half + 1;
    }
    return topRow;
}

int MinimalTopRow(int row, int topRow, int rowsInWindow)
{
    if (row < topRow) {
        return row;
    }
    if (row > topRow + rowsInWindow - 1) {
        return row - rowsInWindow + 1;
    }
    return topRow;
}

int MinimalLeftColumn(int column, int leftColumn, int columnsInWindow)
{
    if (column < leftColumn) {
        return column;
    }
    if (column >= leftColumn + columnsInWindow) {
        return column - columnsInWindow + 1;
    }
    return leftColumn;
}
