// Scanning the range states in slices.
#include "highlight/IncrementalRangeScan.h"

#include "documents/LineList.h"
#include "highlight/Highlighter.h"

#include <algorithm>
#include <cstdint>

namespace {

// Lines between two looks at the clock: a few hundred lines take well under a millisecond.
constexpr int kLinesPerClockCheck = 256;

} // namespace

TIncrementalRangeScan::TIncrementalRangeScan(TCustomHighlighter& highlighter, TLineList& lines)
    : m_highlighter(highlighter), m_lines(lines)
{
}

bool TIncrementalRangeScan::Finished() const { return m_next >= m_lines.Count(); }

// Scans a block before its first look at the clock, so even a deadline already past makes
// progress.
bool TIncrementalRangeScan::ScanUntil(TClock::time_point deadline)
{
    while (!Finished()) {
        ScanLines(kLinesPerClockCheck);
        if (TClock::now() >= deadline) {
            break;
        }
    }
    return Finished();
}

void TIncrementalRangeScan::ScanThrough(int line)
{
    if (line >= m_next) {
        ScanLines(line + 1 - m_next);
    }
}

void TIncrementalRangeScan::ScanLines(int count)
{
    // The sum is 64-bit so that a large count cannot overflow; a negative one scans nothing.
    const auto end = static_cast<int>(std::min<std::int64_t>(m_lines.Count(), std::int64_t{m_next} + std::max(count, 0)));
    if (m_next >= end) {
        return;
    }
    // The highlighter may have scanned other lines since the last slice, so its state is set
    // afresh.
    if (m_next == 0) {
        m_highlighter.ResetRangeState();
    } else {
        m_highlighter.SetRangeState(m_lines.RangeState(m_next - 1));
    }
    // m_next moves on only after the line's end state is stored.
    for (; m_next < end; ++m_next) {
        m_highlighter.StartLine(m_lines.Line(m_next), m_next);
        m_highlighter.SkipToLineEnd();
        m_lines.SetRangeState(m_next, m_highlighter.RangeState());
    }
}
