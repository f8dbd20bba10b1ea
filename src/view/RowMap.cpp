// Row layout of a document under word wrap.
#include "view/RowMap.h"

#include "documents/LineList.h"
#include "highlight/Highlighter.h"

#include <algorithm>
#include <climits>
#include <cstring>

const TLineList TRowMap::kNoLines;

namespace {

// Lines laid out between two looks at the clock: a few hundred take well under a millisecond.
constexpr int kLinesPerClockCheck = 256;

// One flag per byte of the line: true where a token of the highlighter starts.
// Each line is scanned from the reset state, not from the stored state of the
// line above: that state may still be on its way (large documents scan in
// slices), and the layout must come out the same whenever it is asked for. A
// line inside a comment that spans lines thus breaks as code would, which only
// moves a break between two tokens.
std::vector<bool> TokenStarts(TCustomHighlighter& highlighter, const TLineList& lines, int line)
{
    const std::string_view text = lines.Line(line);
    std::vector<bool> starts(text.size() + 1, false);
    highlighter.ResetRangeState();
    highlighter.StartLine(text, line);
    while (!highlighter.AtLineEnd()) {
        starts[static_cast<std::size_t>(highlighter.TokenStart())] = true;
        highlighter.NextToken();
    }
    // After a NUL the highlighter stops: the rest breaks by characters alone.
    std::fill(starts.begin() + highlighter.TokenStart(), starts.end(), true);
    return starts;
}

} // namespace

TRowBreaker TRowMap::Breaker(const TLineList& lines, int line) const
{
    const std::string_view text = lines.Line(line);
    if (m_highlighter == nullptr) {
        return TRowBreaker(text, m_columns, m_rules);
    }
    return TRowBreaker(text, m_columns, m_rules, TokenStarts(*m_highlighter, lines, line));
}

void TRowMap::Start(const TLineList& lines, bool wrap, int columns, const TWrapRules& rules,
                    TCustomHighlighter* highlighter)
{
    m_lines = &lines;
    m_lineCount = lines.Count();
    m_wrap = wrap && columns >= 1;
    m_columns = m_wrap ? columns : 0;
    m_rules = rules;
    m_highlighter = m_wrap ? highlighter : nullptr;
    m_firstRow = {};
    m_nextTab = nullptr;
    m_breaks = {};
    m_nextBreakSlot = 0;
    if (!m_wrap) {
        m_laidOut = m_lineCount;
        m_rowsLaidOut = static_cast<std::uint32_t>(m_lineCount);
        return;
    }
    m_laidOut = 0;
    m_rowsLaidOut = 0;
    // Every row holds a byte of its line or, for an empty line, stands for its
    // break, so a text of fewer bytes than INT_MAX cannot have more rows. A longer
    // one is laid out at once, so that giving up wrapping when the rows do outgrow
    // an int happens before anyone has seen a row.
    if (lines.ByteCount() >= static_cast<std::size_t>(INT_MAX)) {
        LayOutAll();
    }
}

void TRowMap::Build(const TLineList& lines, bool wrap, int columns, const TWrapRules& rules,
                    TCustomHighlighter* highlighter)
{
    Start(lines, wrap, columns, rules, highlighter);
    LayOutAll();
}

bool TRowMap::LayOutUntil(TClock::time_point deadline)
{
    while (!Finished()) {
        LayOutLines(kLinesPerClockCheck);
        if (TClock::now() >= deadline) {
            break;
        }
    }
    return Finished();
}

void TRowMap::LayOutAll() const { LayOutLines(m_lineCount - m_laidOut); }

int TRowMap::RowsOfLine(int line) const
{
    // Lines sit one after another in one buffer, so one forward search for tabs
    // serves all of them; a line without tabs that fits needs no look at its bytes.
    const std::string_view text = m_lines->Line(line);
    const char* const bufferEnd = m_lines->Text().data() + m_lines->Text().size();
    if (m_nextTab < text.data()) {
        const void* hit = std::memchr(text.data(), '\t', static_cast<std::size_t>(bufferEnd - text.data()));
        m_nextTab = hit != nullptr ? static_cast<const char*>(hit) : bufferEnd;
    }
    const auto width = static_cast<std::size_t>(m_columns);
    const bool hasTabs = m_nextTab < text.data() + text.size();
    if (text.size() > width || (hasTabs && ColumnAfter(text, 0, text.size()) > m_columns)) {
        return Breaker(*m_lines, line).RowCount();
    }
    return 1;
}

void TRowMap::LayOutLines(int count) const
{
    const auto end = static_cast<int>(std::min<std::int64_t>(m_lineCount, std::int64_t{m_laidOut} + std::max(count, 0)));
    for (; m_laidOut < end; ++m_laidOut) {
        const int rows = RowsOfLine(m_laidOut);
        if (rows > 1 && m_firstRow.empty()) {
            m_firstRow.reserve(static_cast<std::size_t>(m_lineCount) + 1);
            for (int j = 0; j <= m_laidOut; ++j) {
                m_firstRow.push_back(static_cast<std::uint32_t>(j));
            }
        }
        const std::uint64_t next = std::uint64_t{m_rowsLaidOut} + static_cast<std::uint64_t>(rows);
        if (next > static_cast<std::uint64_t>(INT_MAX)) {
            StopWrapping();
            return;
        }
        m_rowsLaidOut = static_cast<std::uint32_t>(next);
        if (!m_firstRow.empty()) {
            m_firstRow.push_back(m_rowsLaidOut);
        }
    }
}

// More rows than a scroll position can count: the document is shown unwrapped.
void TRowMap::StopWrapping() const
{
    m_wrap = false;
    m_firstRow = {};
    m_laidOut = m_lineCount;
    m_rowsLaidOut = static_cast<std::uint32_t>(m_lineCount);
}

int TRowMap::RowCount() const
{
    return static_cast<int>(m_rowsLaidOut) + (m_lineCount - m_laidOut);
}

int TRowMap::ClampRow(int row) const
{
    LineOfRow(row);
    return std::clamp(row, 0, std::max(RowCount() - 1, 0));
}

int TRowMap::FirstRow(int line) const
{
    if (line > m_laidOut) {
        LayOutLines(line - m_laidOut);
    }
    if (m_firstRow.empty()) {
        return line;
    }
    return static_cast<int>(m_firstRow[static_cast<std::size_t>(line)]);
}

int TRowMap::LineOfRow(int row) const
{
    row = std::max(row, 0);
    // Each line left takes at least one row, so this many more place the row.
    while (!Finished() && static_cast<std::uint32_t>(row) >= m_rowsLaidOut) {
        LayOutLines(static_cast<int>(std::min<std::int64_t>(std::int64_t{row} - m_rowsLaidOut + 1, INT_MAX)));
    }
    if (m_lineCount == 0) {
        return 0;
    }
    if (m_firstRow.empty()) {
        return std::min(row, m_lineCount - 1);
    }
    // The last line whose first row is not after `row`.
    const auto it = std::upper_bound(m_firstRow.begin(), m_firstRow.begin() + m_laidOut,
                                     static_cast<std::uint32_t>(row));
    return static_cast<int>(it - m_firstRow.begin()) - 1;
}

const std::vector<std::size_t>& TRowMap::RowEnds(const TLineList& lines, int line) const
{
    for (const TLineBreaks& cached : m_breaks) {
        if (cached.line == line) {
            return cached.rowEnds;
        }
    }
    TLineBreaks& slot = m_breaks[m_nextBreakSlot];
    m_nextBreakSlot = (m_nextBreakSlot + 1) % kCachedLines;
    const std::size_t size = lines.Line(line).size();
    const TRowBreaker breaker = Breaker(lines, line);
    slot.line = line;
    slot.rowEnds.clear();
    for (std::size_t end = breaker.RowEnd(0);; end = breaker.RowEnd(end)) {
        slot.rowEnds.push_back(end);
        if (end >= size) {
            break;
        }
    }
    return slot.rowEnds;
}

TRowSpan TRowMap::Span(const TLineList& lines, int line, int k) const
{
    const std::string_view text = lines.Line(line);
    if (!m_wrap || RowsOf(line) == 1) {
        return {0, text.size(), true};
    }
    const std::vector<std::size_t>& ends = RowEnds(lines, line);
    const auto row = static_cast<std::size_t>(std::clamp(k, 0, static_cast<int>(ends.size()) - 1));
    return {row == 0 ? 0 : ends[row - 1], ends[row], row + 1 == ends.size()};
}

int TRowMap::RowInLine(const TLineList& lines, int line, std::size_t byte) const
{
    if (!m_wrap || RowsOf(line) == 1) {
        return 0;
    }
    // The first row that ends after the byte; bytes past the end are on the last row.
    const std::vector<std::size_t>& ends = RowEnds(lines, line);
    const auto row = std::upper_bound(ends.begin(), ends.end() - 1, byte) - ends.begin();
    return static_cast<int>(row);
}
