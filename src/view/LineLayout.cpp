// Tab expansion and row breaking of one line.
#include "view/LineLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>

int ColumnAfter(std::string_view text, std::size_t from, std::size_t to, int startCol)
{
    int col = startCol;
    to = std::min(to, text.size());
    for (std::size_t i = from; i < to; ++i) {
        col += CharWidth(static_cast<unsigned char>(text[i]), col);
    }
    return col;
}

int ColumnOfByte(std::string_view text, std::size_t rowBegin, std::size_t byte)
{
    const int col = ColumnAfter(text, rowBegin, std::min(byte, text.size()));
    if (byte <= text.size()) {
        return col;
    }
    const std::size_t room = static_cast<std::size_t>(INT_MAX - col);
    return col + static_cast<int>(std::min(byte - text.size(), room));
}

std::size_t ByteAtColumn(std::string_view text, std::size_t from, std::size_t to, int col)
{
    int at = 0;
    to = std::min(to, text.size());
    for (std::size_t i = from; i < to; ++i) {
        const int width = CharWidth(static_cast<unsigned char>(text[i]), at);
        // Past the middle of a cell the next boundary is nearer.
        if (col < at + (width + 1) / 2) {
            return i;
        }
        at += width;
    }
    return to;
}

TRowBreaker::TRowBreaker(std::string_view text, int columns, const TCharSet& wordChars)
    : m_text(text), m_columns(std::max(columns, 1)), m_wordChars(wordChars),
      m_hasTabs(std::memchr(text.data(), '\t', text.size()) != nullptr)
{
}

std::size_t TRowBreaker::RowEnd(std::size_t start) const
{
    const std::size_t size = m_text.size();
    std::size_t limit = 0; // first byte that does not fit on this row
    if (m_hasTabs) {
        int col = 0;
        limit = start;
        while (limit < size) {
            col += CharWidth(static_cast<unsigned char>(m_text[limit]), col);
            if (col > m_columns) {
                break;
            }
            ++limit;
        }
    } else {
        limit = size - start <= static_cast<std::size_t>(m_columns) ? size : start + static_cast<std::size_t>(m_columns);
    }
    if (limit >= size) {
        return size;
    }
    if (limit == start) {
        return start + 1; // a tab wider than the row still takes a row of its own
    }
    for (std::size_t p = limit; p > start; --p) {
        if (!m_wordChars.Contains(m_text[p - 1])) {
            return p;
        }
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
