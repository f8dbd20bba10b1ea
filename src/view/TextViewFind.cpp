// The view's side of a find: select the match the driver picks and scroll it into view.
#include "view/TextView.h"

#include "search/FindDriver.h"

#include <algorithm>

bool TTextView::FindAndSelect(const std::string& pattern, TTextSearchOptions options)
{
    if (m_searchEngine == nullptr) {
        return false;
    }
    const std::optional<TFindMatch> match = FindMatch(m_lines, *m_searchEngine, pattern, options, CaretXY());
    if (!match || m_lines.Empty()) {
        return false;
    }
    const TViewPosition begin = Clamped(match->Start);
    const TViewPosition end = Clamped({match->Start.Char + match->Length, match->Start.Line});

    // The line's first row is brought into view first, centred when it is out of
    // sight; the end of the match is then shown with as little scrolling as possible,
    // which matters for a match in a wrapped continuation row.
    m_anchor = begin;
    m_caret = {begin.line, 0};
    if (m_leftCol > 0) {
        m_leftCol = 0;
    }
    const int rows = LinesInWindow();
    m_topRow = std::clamp(CenteredTopRow(DisplayRow(m_caret) + 1, m_topRow + 1, rows) - 1, 0, MaxTopRow());

    auto showCaret = [this, rows] {
        m_topRow = std::clamp(MinimalTopRow(DisplayRow(m_caret) + 1, m_topRow + 1, rows) - 1, 0, MaxTopRow());
        if (!m_wordWrap) {
            m_leftCol = std::clamp(MinimalLeftColumn(DisplayColumn(m_caret) + 1, m_leftCol + 1, CharsInWindow()) - 1,
                                   0, MaxLeftCol());
        }
    };
    m_caret = end;
    showCaret();
    if (options.Contains(TTextSearchOption::tsoBackwards)) {
        // The caret stands before the match, so the next backward find goes on from there.
        m_anchor = end;
        m_caret = begin;
        showCaret();
    }
    m_desiredCol = -1;
    UpdateScrollBars();
    Repaint();
    return true;
}
