// How one line lies in display columns: tab expansion and the breaking of a line into rows.
#pragma once

#include "highlight/CharSet.h"
#include "view/TextCells.h"

#include <cstddef>
#include <string_view>
#include <vector>

inline constexpr int kTabWidth = 8;

// Width of byte c when it starts at column col: a tab reaches the next multiple of
// kTabWidth, every other cell (NUL and control bytes included) takes one column.
inline int CharWidth(unsigned char c, int col) { return c == '\t' ? kTabWidth - col % kTabWidth : 1; }

// The same for a cell, which in UTF-8 may span several bytes and may be a wide
// character of two columns; a byte-order mark takes the width of the cell it joins.
inline int CellWidth(const TCell& cell, int col)
{
    if (cell.codePoint == U'\t') {
        return kTabWidth - col % kTabWidth;
    }
    return cell.codePoint >= 0x1100 && IsWideCharacter(cell.codePoint) ? 2 : 1;
}

// The column reached after the cells of bytes [from, to) when byte `from` sits at column startCol.
int ColumnAfter(std::string_view text, std::size_t from, std::size_t to, int startCol = 0,
                TCellCoding coding = TCellCoding::ccWindows1252);

// The column of byte `byte` in the row that starts at byte rowBegin. Bytes past the
// line's end lie in virtual space, one column each.
int ColumnOfByte(std::string_view text, std::size_t rowBegin, std::size_t byte,
                 TCellCoding coding = TCellCoding::ccWindows1252);

// The cell start of the row [from, to) whose left edge is nearest to column col
// (0-based, relative to the row); `to` when col lies at or past the row's end.
std::size_t ByteAtColumn(std::string_view text, std::size_t from, std::size_t to, int col,
                         TCellCoding coding = TCellCoding::ccWindows1252);

// What a row may end after: a blank or control byte, or a byte outside wordChars
// that ends a token. Without token starts every byte boundary counts as one.
struct TWrapRules {
    TCharSet wordChars;
    TCellCoding coding = TCellCoding::ccWindows1252;
    friend bool operator==(const TWrapRules&, const TWrapRules&) = default;
};

// Breaks a line into rows of at most `columns` columns. Tabs are expanded from
// each row's own start. A row ends preferably where the rules allow; a row
// without such a place is cut at the column limit (a word longer than the row),
// and every row holds at least one cell.
class TRowBreaker {
public:
    // tokenStarts, when not empty, holds one flag per byte of the text.
    TRowBreaker(std::string_view text, int columns, const TWrapRules& rules, std::vector<bool> tokenStarts = {});

    // End (exclusive) of the row that starts at byte start; text.size() for the last row.
    std::size_t RowEnd(std::size_t start) const;
    int RowCount() const;

private:
    bool MayEndAfter(std::size_t cellBegin, std::size_t cellEnd) const;

    std::string_view m_text;
    int m_columns;
    TWrapRules m_rules;
    std::vector<bool> m_tokenStarts;
    bool m_hasTabs;
};
