// How one line lies in display columns: tab expansion and the breaking of a line into rows.
#pragma once

#include "highlight/CharSet.h"

#include <cstddef>
#include <string_view>

inline constexpr int kTabWidth = 8;

// Width of byte c when it starts at column col: a tab reaches the next multiple of
// kTabWidth, every other byte (NUL and control bytes included) takes one column.
inline int CharWidth(unsigned char c, int col) { return c == '\t' ? kTabWidth - col % kTabWidth : 1; }

// The column reached after bytes [from, to) of text when byte `from` sits at column startCol.
int ColumnAfter(std::string_view text, std::size_t from, std::size_t to, int startCol = 0);

// The column of byte `byte` in the row that starts at byte rowBegin. Bytes past the
// line's end lie in virtual space, one column each.
int ColumnOfByte(std::string_view text, std::size_t rowBegin, std::size_t byte);

// The byte of the row [from, to) whose left edge is nearest to column col (0-based,
// relative to the row); `to` when col lies at or past the row's end.
std::size_t ByteAtColumn(std::string_view text, std::size_t from, std::size_t to, int col);

// Breaks a line into rows of at most `columns` columns. Tabs are expanded from each
// row's own start. A row ends preferably after a byte that is not in wordChars; a
// row without such a byte is cut at the column limit, and every row holds at least one byte.
class TRowBreaker {
public:
    TRowBreaker(std::string_view text, int columns, const TCharSet& wordChars);

    // End (exclusive) of the row that starts at byte start; text.size() for the last row.
    std::size_t RowEnd(std::size_t start) const;
    int RowCount() const;

private:
    std::string_view m_text;
    int m_columns;
    const TCharSet& m_wordChars;
    bool m_hasTabs;
};
