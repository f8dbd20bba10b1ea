// Walking a document's lines from the caret to the match a find selects.
#include "search/FindDriver.h"

#include "documents/LineList.h"

#include <algorithm>
#include <string_view>

namespace {

struct TFindRange {
    TBufferCoord Start;
    TBufferCoord End;
    bool Backwards = false;
};

// The first of the engine's matches in `line` that lies in the range, taken in
// the search direction.
std::optional<TFindMatch> MatchInLine(const TLineList& lines, TTextSearchCustom& engine, int line,
                                      const TFindRange& range)
{
    const int count = engine.FindInLine(lines.Line(line - 1));
    for (int i = 0; i < count; ++i) {
        const int index = range.Backwards ? count - 1 - i : i;
        const int position = engine.MatchPosition(index);
        const int length = engine.MatchLength(index);
        if (line == range.Start.Line && position < range.Start.Char) {
            continue;
        }
        if (line == range.End.Line && position + length > range.End.Char) {
            continue;
        }
        return TFindMatch{{position, line}, length};
    }
    return std::nullopt;
}

// The first line from `line` to `last` where the engine sees a possible match, or
// last + 1. The lines skipped hold no window of the pattern at all.
int NextCandidateLine(const TLineList& lines, TTextSearchCustom& engine, int line, int last)
{
    const std::size_t from = lines.LineOffset(line - 1);
    const std::string_view text = lines.Text().substr(from, lines.LineOffset(last) - from);
    const std::size_t at = engine.FirstCandidate(text);
    return at == TTextSearchCustom::npos ? last + 1 : lines.LineAtOffset(from + at) + 1;
}

// The last line from `line` down to `first` where the engine sees a possible
// match, or first - 1.
int PreviousCandidateLine(const TLineList& lines, TTextSearchCustom& engine, int line, int first)
{
    const std::size_t from = lines.LineOffset(first - 1);
    const std::string_view text = lines.Text().substr(from, lines.LineOffset(line) - from);
    const std::size_t at = engine.LastCandidate(text);
    return at == TTextSearchCustom::npos ? first - 1 : lines.LineAtOffset(from + at) + 1;
}

} // namespace

std::optional<TFindMatch> FindMatch(const TLineList& lines, TTextSearchCustom& engine, const std::string& pattern,
                                    TTextSearchOptions options, TBufferCoord caret)
{
    if (pattern.empty()) {
        return std::nullopt;
    }
    TFindRange range{{1, 1}, {1, 0}, options.Contains(TTextSearchOption::tsoBackwards)};
    if (!lines.Empty()) {
        range.End = {static_cast<int>(lines.Line(lines.Count() - 1).size()) + 1, lines.Count()};
    }
    if (range.Backwards) {
        range.End = caret;
    } else {
        range.Start = caret;
    }

    engine.ApplyOptions(options);
    engine.AssignPattern(pattern);
    // Lines the range reaches beyond the document read as empty and hold no match
    // of a pattern that is not empty, so only the document's own lines are walked.
    const int first = std::max(range.Start.Line, 1);
    const int last = std::min(range.End.Line, lines.Count());
    if (first > last) {
        return std::nullopt;
    }
    if (range.Backwards) {
        for (int line = last; line >= first; --line) {
            line = PreviousCandidateLine(lines, engine, line, first);
            if (line < first) {
                break;
            }
            if (auto match = MatchInLine(lines, engine, line, range)) {
                return match;
            }
        }
    } else {
        for (int line = first; line <= last; ++line) {
            line = NextCandidateLine(lines, engine, line, last);
            if (line > last) {
                break;
            }
            if (auto match = MatchInLine(lines, engine, line, range)) {
                return match;
            }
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
