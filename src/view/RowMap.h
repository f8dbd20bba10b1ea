// Display rows of a document: one row per line, or several per line under word wrap.
#pragma once

#include "view/LineLayout.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

class TCustomHighlighter;
class TLineList;

struct TRowSpan {
    std::size_t begin = 0; // first byte of the row within its line
    std::size_t end = 0;   // one past the last byte; the line's length on its last row
    bool last = true;      // the line's last row
};

// Rows and lines are 0-based here. Without wrap nothing is stored. With wrap the
// map keeps the first row of every line (4 bytes a line), and only once some line
// needs more than one row. Rows within a long line are found again from the
// line's text when asked, so a huge line costs time only when it is shown.
//
// Under wrap the lines are laid out from the first one on, lazily: every query
// lays out as far as its answer needs (FirstRow(n) the lines above n, LineOfRow(r)
// until row r is placed), so each answer is the one a layout of every line gives.
// LayOutUntil does the rest in slices. Only RowCount() is provisional until then:
// it counts one row for each line not laid out yet, never more than the final count.
// The laid-out part is a cache, which is why const queries may extend it.
class TRowMap {
public:
    using TClock = std::chrono::steady_clock;

    // Starts a layout of the lines, which with the highlighter must stay as they
    // are until the map is started again (or cleared). Not wrapping, or columns < 1:
    // one row per line, at once. With a highlighter, rows end only where its tokens
    // end or at blanks.
    void Start(const TLineList& lines, bool wrap, int columns, const TWrapRules& rules,
               TCustomHighlighter* highlighter = nullptr);
    // Starts and lays out every line at once.
    void Build(const TLineList& lines, bool wrap, int columns, const TWrapRules& rules,
               TCustomHighlighter* highlighter = nullptr);
    void Clear() { Start(kNoLines, false, 0, {}); }

    // Whether every line is laid out.
    bool Finished() const { return m_laidOut >= m_lineCount; }
    // Lays out on until the clock passes the deadline or every line is; returns Finished().
    bool LayOutUntil(TClock::time_point deadline);
    void LayOutAll() const;

    bool Wrapping() const { return m_wrap; }
    int Columns() const { return m_columns; }
    const TWrapRules& Rules() const { return m_rules; }
    const TCustomHighlighter* Highlighter() const { return m_highlighter; }
    // The breaker for one line, as the map lays it out.
    TRowBreaker Breaker(const TLineList& lines, int line) const;

    // Final once Finished(); until then the rows laid out plus one per line left.
    int RowCount() const;
    // row clamped to the rows there are, as the finished layout clamps it.
    int ClampRow(int row) const;
    int LineCount() const { return m_lineCount; }
    int FirstRow(int line) const;
    int RowsOf(int line) const { return FirstRow(line + 1) - FirstRow(line); }
    // The line that holds the row; the last line for rows past the end.
    int LineOfRow(int row) const;

    // Row k (0-based within the line) of line `line`; the last row for k past it.
    TRowSpan Span(const TLineList& lines, int line, int k) const;
    // Which row of its line holds byte `byte`; bytes past the end are on the last row.
    int RowInLine(const TLineList& lines, int line, std::size_t byte) const;

    std::size_t MemoryBytes() const { return m_firstRow.capacity() * sizeof(std::uint32_t); }

private:
    static const TLineList kNoLines;

    // Lays out lines [m_laidOut, m_laidOut + count).
    void LayOutLines(int count) const;
    int RowsOfLine(int line) const;
    void StopWrapping() const;
    // The end of every row of a line of several rows, the last one the line's length.
    const std::vector<std::size_t>& RowEnds(const TLineList& lines, int line) const;

    const TLineList* m_lines = &kNoLines;
    int m_lineCount = 0;
    int m_columns = 0;
    TWrapRules m_rules;
    TCustomHighlighter* m_highlighter = nullptr;

    // The cache: lines [0, m_laidOut) are laid out, and m_rowsLaidOut rows hold them.
    mutable bool m_wrap = false; // dropped when the rows would outgrow an int
    mutable int m_laidOut = 0;
    mutable std::uint32_t m_rowsLaidOut = 0;
    mutable std::vector<std::uint32_t> m_firstRow; // per laid-out line plus one; empty while every line is one row
    mutable const char* m_nextTab = nullptr;        // the first tab at or after the next line to lay out

    // The row ends of the last few lines of several rows asked about. A paint or a key
    // asks for the rows of the same few lines again and again, and breaking a long
    // line tokenises it whole. Emptied whenever the layout starts again.
    struct TLineBreaks {
        int line = -1;
        std::vector<std::size_t> rowEnds;
    };
    static constexpr std::size_t kCachedLines = 8;
    mutable std::array<TLineBreaks, kCachedLines> m_breaks;
    mutable std::size_t m_nextBreakSlot = 0; // the slot the next line takes, oldest first
};
