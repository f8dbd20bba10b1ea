// The range scans that keep each line's stored end state in step with a highlighter.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class TCustomHighlighter;
class TLineList;
class TLineReader;

// Sets the state at the start of line i: reset for line 0, else the stored end state of line i-1.
void SetLineStartState(TCustomHighlighter& highlighter, const TLineList& lines, int i);

// Sets the state at the start of line i and starts scanning line i.
void StartLineScan(TCustomHighlighter& highlighter, const TLineList& lines, int i);

// Scans every line from the first and stores each end state; no early stop.
// Does nothing for a list without lines.
void ScanAllRanges(TCustomHighlighter& highlighter, TLineList& lines);

// Rescans from line n until a line's end state equals the stored one, storing
// the new states; returns the last line scanned, or n-1 when n is past the end.
// A negative n counts as 0.
int ScanRangesFrom(TCustomHighlighter& highlighter, TLineList& lines, int n);

// The state at the start of each of `lines` (counted from 0, ascending), for text not
// held in a line list: the reader's lines are scanned from the first as ScanAllRanges
// scans them, and reading stops before the last of the lines asked about. A line past
// the text's end gets the state after its last line. states gets one per entry.
void ScanLineStartStates(TCustomHighlighter& highlighter, TLineReader& reader, std::span<const std::int64_t> lines,
                         std::vector<std::int32_t>& states);
