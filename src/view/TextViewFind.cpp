// The view's side of a find: select the match the driver picks and scroll it into view.
#include "view/TextView.h"

#include "search/FindDriver.h"
#include "view/RowArithmetic.h"

#include <algorithm>

bool TTextView::FindAndSelect(const std::string& pattern, TTextSearchOptions options)
{
    if (m_searchEngine == nullptr) {
        return false;
    }
    if (CellCoding() == TCellCoding::ccUtf8) {
        options.Include(TTextSearchOption::tsoUtf8);
    }
    const std::optional<TFindMatch> match = FindMatch(m_lines, *m_searchEngine, pattern, options, CaretXY());
    if (!match || m_lines.Empty()) {
        return false;
    }
    ShowMatch(match->Start, match->Length, options.Contains(TTextSearchOption::tsoBackwards));
    return true;
}

void TTextView::SelectMatch(TBufferCoord start, int length)
{
    if (!m_lines.Empty()) {
        ShowMatch(start, length, false);
    }
}

void TTextView::ShowMatch(TBufferCoord start, int length, bool backwards)
{
    const TViewPosition begin = Clamped(start);
    const TViewPosition end = Clamped({start.Char + length, start.Line});

    // The line's first row is brought into view first, centred when it is out of
    // sight; the end of the match is then shown with as little scrolling as possible,
    // which matters for a match in a wrapped continuation row.
    m_leftCol = 0;
    m_topRow = ClampTopRow(CenteredTopRow(DisplayRow({begin.line, 0})));
    SetCaretAndAnchor(end, begin);
    EnsureCaretVisible();
    if (backwards) {
        // The caret stands before the match, so the next backward find goes on from there.
        SetCaretAndAnchor(begin, end);
        EnsureCaretVisible();
    }
    m_desiredCol = -1;
    Repaint();
}

void TTextView::GotoLine(int line)
{
    if (m_lines.Empty()) {
        return;
    }
    const TViewPosition target = Clamped({1, line});
    // Scrolled as a found match is: centred when out of sight, from the first column.
    m_leftCol = 0;
    m_topRow = ClampTopRow(CenteredTopRow(DisplayRow(target)));
    SetCaretAndAnchor(target, target);
    EnsureCaretVisible();
    m_desiredCol = -1;
    Repaint();
}

int TTextView::CenteredTopRow(int row) const
{
    // Rows just outside the window are not worth centring: the minimal scroll that
    // follows shows them.
    const int rows = LinesInWindow();
    const int half = rows / 2;
    if (row < m_topRow - 1) {
        return std::max(row - half + 1, 0);
    }
    if (row > AddRows(m_topRow, rows - 2)) {
        return row - rows + half + 1;
    }
    return m_topRow;
}
