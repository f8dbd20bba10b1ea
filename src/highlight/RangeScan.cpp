// The range scans.
#include "highlight/RangeScan.h"

#include "documents/LineList.h"
#include "documents/LineReader.h"
#include "highlight/Highlighter.h"

#include <algorithm>
#include <climits>

// Carries the highlighter's range state over line breaks, since a line is scanned in the state its
// predecessor ended in. A complete scan prepares that state, calls StartLine, runs to the line's
// end and only then reads RangeState. The list scans store the result per line, so later work can
// begin in mid-text.
void SetLineStartState(TCustomHighlighter& highlighter, const TLineList& lines, int i)
{
    if (i == 0) {
        highlighter.ResetRangeState();
    } else {
        highlighter.SetRangeState(lines.RangeState(i - 1));
    }
}

void StartLineScan(TCustomHighlighter& highlighter, const TLineList& lines, int i)
{
    SetLineStartState(highlighter, lines, i);
    highlighter.StartLine(lines.Line(i), i);
}

void ScanAllRanges(TCustomHighlighter& highlighter, TLineList& lines)
{
    if (lines.Empty()) {
        return;
    }
    highlighter.ResetRangeState();
    for (int i = 0; i < lines.Count(); ++i) {
        highlighter.StartLine(lines.Line(i), i);
        highlighter.SkipToLineEnd();
        lines.SetRangeState(i, highlighter.RangeState());
    }
}

int ScanRangesFrom(TCustomHighlighter& highlighter, TLineList& lines, int n)
{
    if (n < 0) {
        n = 0;
    }
    if (n >= lines.Count()) {
        // Covers the empty list too: n = 0 gives -1, and the highlighter is left untouched.
        return n - 1;
    }
    if (n == 0) {
        highlighter.ResetRangeState();
    } else {
        highlighter.SetRangeState(lines.RangeState(n - 1));
    }
    for (int i = n; i < lines.Count(); ++i) {
        highlighter.StartLine(lines.Line(i), i);
        highlighter.SkipToLineEnd();
        const std::int32_t state = highlighter.RangeState();
        // The next line would start just as it did before, so the stored states below still hold
        // as long as their text is unchanged.
        if (state == lines.RangeState(i)) {
            return i;
        }
        lines.SetRangeState(i, state);
    }
    return lines.Count() - 1;
}

void ScanLineStartStates(TCustomHighlighter& highlighter, TLineReader& reader, std::span<const std::int64_t> lines,
                         std::vector<std::int32_t>& states)
{
    states.clear();
    states.reserve(lines.size());
    highlighter.ResetRangeState();
    std::int64_t next = 0; // the line the reader gives next
    std::string_view line;
    for (const std::int64_t wanted : lines) {
        // Line indexes are ints to the highlighter; past INT_MAX they only count.
        while (next < wanted && reader.Next(line)) {
            highlighter.StartLine(line, static_cast<int>(std::min<std::int64_t>(next, INT_MAX)));
            highlighter.SkipToLineEnd();
            ++next;
        }
        states.push_back(highlighter.RangeState());
    }
}
