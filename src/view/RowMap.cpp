// Row layout of a document under word wrap.
#include "view/RowMap.h"

#include "documents/LineList.h"
#include "highlight/Highlighter.h"

#include <algorithm>
#include <climits>
#include <cstring>

const TLineList TRowMap::kNoLines;

namespace {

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

void TRowMap::Build(const TLineList& lines, bool wrap, int columns, const TWrapRules& rules,
                    TCustomHighlighter* highlighter)
{
    m_firstRow = {};
    m_lineCount = lines.Count();
    m_wrap = wrap && columns >= 1;
    m_columns = m_wrap ? columns : 0;
    m_rules = rules;
    m_highlighter = m_wrap ? highlighter : nullptr;
    if (!m_wrap || m_lineCount == 0) {
        return;
    }
    // Lines sit one after another in one buffer, so one forward search for tabs
    // serves all of them; a line without tabs that fits needs no look at its bytes.
    const std::string_view lastLine = lines.Line(m_lineCount - 1);
    const char* const bufferEnd = lastLine.data() + lastLine.size();
    const char* nextTab = nullptr;
    const auto width = static_cast<std::size_t>(m_columns);
    std::uint64_t row = 0;
    for (int i = 0; i < m_lineCount; ++i) {
        const std::string_view text = lines.Line(i);
        if (nextTab < text.data()) {
            const void* hit = std::memchr(text.data(), '\t', static_cast<std::size_t>(bufferEnd - text.data()));
            nextTab = hit != nullptr ? static_cast<const char*>(hit) : bufferEnd + 1;
        }
        const bool hasTabs = nextTab < text.data() + text.size();
        int rows = 1;
        if (text.size() > width || (hasTabs && ColumnAfter(text, 0, text.size()) > m_columns)) {
            rows = Breaker(lines, i).RowCount();
        }
        if (rows > 1 && m_firstRow.empty()) {
            m_firstRow.reserve(static_cast<std::size_t>(m_lineCount) + 1);
            for (int j = 0; j <= i; ++j) {
                m_firstRow.push_back(static_cast<std::uint32_t>(j));
            }
        }
        row += static_cast<std::uint64_t>(rows);
        if (row > static_cast<std::uint64_t>(INT_MAX)) {
            // More rows than a scroll position can count: show this document unwrapped.
            Build(lines, false, 0, rules);
            return;
        }
        if (!m_firstRow.empty()) {
            m_firstRow.push_back(static_cast<std::uint32_t>(row));
        }
    }
}

int TRowMap::RowCount() const { return FirstRow(m_lineCount); }

int TRowMap::FirstRow(int line) const
{
    if (m_firstRow.empty()) {
        return line;
    }
    return static_cast<int>(m_firstRow[static_cast<std::size_t>(line)]);
}

int TRowMap::LineOfRow(int row) const
{
    if (m_lineCount == 0) {
        return 0;
    }
    if (m_firstRow.empty()) {
        return std::clamp(row, 0, m_lineCount - 1);
    }
    // The last line whose first row is not after `row`.
    const auto it = std::upper_bound(m_firstRow.begin(), m_firstRow.begin() + m_lineCount,
                                     static_cast<std::uint32_t>(std::max(row, 0)));
    return static_cast<int>(it - m_firstRow.begin()) - 1;
}

TRowSpan TRowMap::Span(const TLineList& lines, int line, int k) const
{
    const std::string_view text = lines.Line(line);
    if (!m_wrap || RowsOf(line) == 1) {
        return {0, text.size(), true};
    }
    const TRowBreaker breaker = Breaker(lines, line);
    std::size_t begin = 0;
    std::size_t end = breaker.RowEnd(0);
    for (int i = 0; i < k && end < text.size(); ++i) {
        begin = end;
        end = breaker.RowEnd(begin);
    }
    return {begin, end, end >= text.size()};
}

int TRowMap::RowInLine(const TLineList& lines, int line, std::size_t byte) const
{
    if (!m_wrap || RowsOf(line) == 1) {
        return 0;
    }
    const std::string_view text = lines.Line(line);
    const TRowBreaker breaker = Breaker(lines, line);
    int k = 0;
    for (std::size_t end = breaker.RowEnd(0); byte >= end && end < text.size(); end = breaker.RowEnd(end)) {
        ++k;
    }
    return k;
}
