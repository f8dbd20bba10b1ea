// The full range scan cut into slices, so that a view can paint before it ends.
#pragma once

#include <chrono>

class TCustomHighlighter;
class TLineList;

// Walks the lines from the first, storing each end state, exactly as the full
// scan does, but a slice at a time: lines [0, ScannedLines()) have their final
// end states, the rest still hold whatever they held. Between slices the
// highlighter may scan other lines (drawing): each slice sets its start state
// from the stored end state of the line before, and equal start state plus equal
// text gives equal tokens and end state, so the stored states come out the same
// as one uninterrupted scan's.
class TIncrementalRangeScan {
public:
    using TClock = std::chrono::steady_clock;

    // Both must outlive the scan, which starts at the first line.
    TIncrementalRangeScan(TCustomHighlighter& highlighter, TLineList& lines);

    // Starts over from the first line, as after the lines or the way they scan changed.
    void Restart() { m_next = 0; }
    bool Finished() const;
    int ScannedLines() const { return m_next; }

    // Scans on until the clock passes the deadline (looking at it every few
    // hundred lines) or the last line is done; returns Finished().
    bool ScanUntil(TClock::time_point deadline);
    // Scans on until line `line` has its end state; at once when it has.
    void ScanThrough(int line);

private:
    void ScanLines(int count);

    TCustomHighlighter& m_highlighter;
    TLineList& m_lines;
    int m_next = 0; // the first line without its final end state
};
