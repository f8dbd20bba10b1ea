// Display rows of a document: one row per line, or several per line under word wrap.
#pragma once

#include "view/LineLayout.h"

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
class TRowMap {
public:
    // Lays out every line. Not wrapping, or columns < 1: one row per line. With a
    // highlighter, rows end only where its tokens end or at blanks; it is used
    // again whenever rows are asked for, so rebuild (or clear) before it goes.
    void Build(const TLineList& lines, bool wrap, int columns, const TWrapRules& rules,
               TCustomHighlighter* highlighter = nullptr);
    void Clear() { Build(kNoLines, false, 0, {}); }

    bool Wrapping() const { return m_wrap; }
    int Columns() const { return m_columns; }
    const TWrapRules& Rules() const { return m_rules; }
    const TCustomHighlighter* Highlighter() const { return m_highlighter; }
    // The breaker for one line, as the map laid it out.
    TRowBreaker Breaker(const TLineList& lines, int line) const;

    int RowCount() const;
    int LineCount() const { return m_lineCount; }
    int FirstRow(int line) const;
    int RowsOf(int line) const { return FirstRow(line + 1) - FirstRow(line); }
    // The line that holds the row; the last line for rows past the end.
    int LineOfRow(int row) const;

    // Row k (0-based within the line) of line `line`.
    TRowSpan Span(const TLineList& lines, int line, int k) const;
    // Which row of its line holds byte `byte`; bytes past the end are on the last row.
    int RowInLine(const TLineList& lines, int line, std::size_t byte) const;

    std::size_t MemoryBytes() const { return m_firstRow.capacity() * sizeof(std::uint32_t); }

private:
    static const TLineList kNoLines;

    std::vector<std::uint32_t> m_firstRow; // per line plus one; empty while every line is one row
    int m_lineCount = 0;
    bool m_wrap = false;
    int m_columns = 0;
    TWrapRules m_rules;
    TCustomHighlighter* m_highlighter = nullptr;
};
