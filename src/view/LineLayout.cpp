// Tab expansion and row breaking of one line.
#include "view/LineLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The cell at byte i, cheaply for 8-bit text, where only its width is asked for.
TCell MeasuredCell(std::string_view text, std::size_t i, TCellCoding coding)
{
    return coding == TCellCoding::ccWindows1252 ? TCell{i + 1, static_cast<unsigned char>(text[i])}
                                                : CellAt(text, i, coding);
}

} // namespace

int ColumnAfter(std::string_view text, std::size_t from, std::size_t to, int startCol, TCellCoding coding)
{
    int col = startCol;
    to = std::min(to, text.size());
    if (coding == TCellCoding::ccWindows1252) {
        for (std::size_t i = from; i < to; ++i) {
            col += CharWidth(static_cast<unsigned char>(text[i]), col);
        }
        return col;
    }
    for (std::size_t i = from; i < to;) {
        const TCell cell = CellAt(text, i, coding);
        col += CellWidth(cell, col);
        i = cell.end;
    }
    return col;
}

int ColumnOfByte(std::string_view text, std::size_t rowBegin, std::size_t byte, TCellCoding coding)
{
    const int col = ColumnAfter(text, rowBegin, std::min(byte, text.size()), 0, coding);
    if (byte <= text.size()) {
        return col;
    }
    const std::size_t room = static_cast<std::size_t>(INT_MAX - col);
    return col + static_cast<int>(std::min(byte - text.size(), room));
}

std::size_t ByteAtColumn(std::string_view text, std::size_t from, std::size_t to, int col, TCellCoding coding)
{
    int at = 0;
    to = std::min(to, text.size());
    for (std::size_t i = from; i < to;) {
        const TCell cell = MeasuredCell(text, i, coding);
        const int width = CellWidth(cell, at);
        // Past the middle of a cell the next boundary is nearer.
        if (col < at + (width + 1) / 2) {
            return i;
        }
        at += width;
        i = cell.end;
    }
    return to;
}

TRowBreaker::TRowBreaker(std::string_view text, int columns, const TWrapRules& rules, std::vector<bool> tokenStarts)
    : m_text(text), m_columns(std::max(columns, 1)), m_rules(rules), m_tokenStarts(std::move(tokenStarts)),
      m_hasTabs(std::memchr(text.data(), '\t', text.size()) != nullptr)
{
}

bool TRowBreaker::MayEndAfter(std::size_t cellBegin, std::size_t cellEnd) const
{
    if (cellEnd - cellBegin != 1) {
        return false; // a multi-byte character is part of a word
    }
    const auto c = static_cast<unsigned char>(m_text[cellBegin]);
    if (c <= ' ') {
        return true;
    }
    // Inside a token (a number, a string, a comment) only blanks break.
    const bool tokenEnds = m_tokenStarts.empty() || cellEnd >= m_tokenStarts.size() || m_tokenStarts[cellEnd];
    return tokenEnds && !m_rules.wordChars.Contains(c);
}

std::size_t TRowBreaker::RowEnd(std::size_t start) const
{
    const std::size_t size = m_text.size();
    const bool bytes = m_rules.coding == TCellCoding::ccWindows1252;
    std::size_t limit = 0; // first cell that does not fit on this row
    if (m_hasTabs || !bytes) {
        int col = 0;
        limit = start;
        while (limit < size) {
            const TCell cell = MeasuredCell(m_text, limit, m_rules.coding);
            col += CellWidth(cell, col);
            if (col > m_columns) {
                break;
            }
            limit = cell.end;
        }
    } else {
        limit = size - start <= static_cast<std::size_t>(m_columns) ? size : start + static_cast<std::size_t>(m_columns);
    }
    if (limit >= size) {
        return size;
    }
    if (limit == start) {
        // A tab wider than the row still takes a row of its own.
        return bytes ? start + 1 : CellAt(m_text, start, m_rules.coding).end;
    }
    for (std::size_t p = limit; p > start;) {
        const std::size_t cell = bytes ? p - 1 : PrevCellStart(m_text, p, m_rules.coding);
        if (MayEndAfter(cell, p)) {
            return p;
        }
        p = cell;
    }
    return limit;
}

int TRowBreaker::RowCount() const
{
    int rows = 1;
    for (std::size_t start = RowEnd(0); start < m_text.size(); start = RowEnd(start)) {
        ++rows;
    }
    return rows;
}
