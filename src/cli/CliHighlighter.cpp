// Counting tokens for the CLI commands.
#include "cli/CliHighlighter.h"

#include "documents/LineList.h"
#include "documents/LineReader.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/PasHighlighter.h"

namespace {

// nextLine(line) gives the lines in order and false after the last.
template <typename THighlighter, typename TNextLine>
std::int64_t CountTokensOf(THighlighter& h, TNextLine& nextLine)
{
    std::int64_t count = 0;
    // A highlighter may have been used on another text before, so its range state is reset before
    // the first line.
    h.ResetRangeState();
    std::string_view line;
    // The index rises by one with each line, so the highlighter sees the lines numbered from 0
    // without gaps.
    for (int i = 0; nextLine(line); ++i) {
        for (h.StartLine(line, i); !h.AtLineEnd(); h.NextToken()) {
            ++count;
        }
    }
    return count;
}

// Picks the concrete type once for the whole text, so the token loop is compiled separately for
// each of the two highlighters.
template <typename TNextLine>
std::int64_t CountTokensWith(TCustomHighlighter& highlighter, TNextLine nextLine)
{
    // Both document highlighters are final, so their calls here go straight to them.
    if (auto* pascal = dynamic_cast<TPasHighlighter*>(&highlighter)) {
        return CountTokensOf(*pascal, nextLine);
    }
    if (auto* form = dynamic_cast<TDfmHighlighter*>(&highlighter)) {
        return CountTokensOf(*form, nextLine);
    }
    // Any other highlighter is still counted, through the base class.
    return CountTokensOf(highlighter, nextLine);
}

} // namespace

std::int64_t CountTokens(TCustomHighlighter& highlighter, const TLineList& lines)
{
    // Kept outside the lambda and captured by reference, so the position advances from call to
    // call.
    int next = 0;
    return CountTokensWith(highlighter, [&lines, &next](std::string_view& line) {
        if (next >= lines.Count()) {
            return false;
        }
        line = lines.Line(next++);
        return true;
    });
}

// Streams the lines from the reader's current position instead of holding them all in a list.
std::int64_t CountTokens(TCustomHighlighter& highlighter, TLineReader& reader, int& lineCount)
{
    return CountTokensWith(highlighter, [&reader, &lineCount](std::string_view& line) {
        const bool more = reader.Next(line);
        // Adds to the caller's value without resetting it, so lineCount must be set beforehand;
        // the final call that finds no line adds 0.
        lineCount += more ? 1 : 0;
        return more;
    });
}
