// The range scans that keep each line's stored end state in step with a highlighter.
#pragma once

class TCustomHighlighter;
class TLineList;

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
