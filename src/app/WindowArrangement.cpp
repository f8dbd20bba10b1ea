// Arranging the document windows inside the frame: cascade and tile.
#include "app/WindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace {

// Lays out the document windows of an MDI area as a cascade or as tiles. Both start from Collect,
// which picks the windows to arrange and the space left for them, and both move each window
// through PlaceWindow. Cascading uses the collected order, so later windows end up on top, while
// tiling reverses it.
struct TArrangement {
    // Least recently active first.
    QList<QMdiSubWindow*> windows;
    // The part of the frame they may take: above the row of minimised windows.
    QRect area;
};

TArrangement Collect(QMdiArea& area)
{
    TArrangement result;
    result.windows = area.subWindowList(QMdiArea::ActivationHistoryOrder);
    int minimisedHeight = 0;
    // The predicate does two jobs: it drops minimised and hidden windows, and on the way it notes
    // the height of the tallest minimised one.
    result.windows.removeIf([&minimisedHeight](QMdiSubWindow* window) {
        if (window->isMinimized()) {
            minimisedHeight = std::max(minimisedHeight, window->height());
            return true;
        }
        return window->isHidden();
    });
    result.area = area.viewport()->rect();
    // A viewport 600 high with minimised windows 30 high leaves 570. The lower bound of 1 keeps
    // the height positive in a tiny frame.
    result.area.setHeight(std::max(result.area.height() - minimisedHeight, 1));
    return result;
}

// A maximised window would ignore the place it is given.
void PlaceWindow(QMdiSubWindow& window, const QRect& place)
{
    if (window.isMaximized()) {
        window.showNormal();
    }
    window.setGeometry(place);
}

// How far each window of a cascade lies below and right of the one before: its title bar shows.
int CascadeStep(const QMdiSubWindow& window)
{
    const QStyle* style = window.style();
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    // The lower bound also keeps the step above zero, which CascadeWindows relies on when it
    // divides by it.
    return std::max(titleBar + frame, 16);
}

} // namespace

void CascadeWindows(QMdiArea& area)
{
    const TArrangement arrangement = Collect(area);
    if (arrangement.windows.isEmpty()) {
        return;
    }
    QMdiSubWindow* const active = area.activeSubWindow();
    const QRect& frame = arrangement.area;
    const int count = static_cast<int>(arrangement.windows.size());
    const int step = CascadeStep(*arrangement.windows.first());
    // With a height of 600 and a step of 30 this is 600 / 90 + 1 = 7 windows, whose last offset of
    // 180 stays within a third of the height. The clamp needs count to be at least 1, hence the
    // early return above.
    const int perPile = std::clamp(frame.height() / (3 * step) + 1, 1, count);
    // The largest offset is taken off, so the last window of a full pile still ends at the frame's
    // edge.
    const QSize size(std::max(frame.width() - (perPile - 1) * step, 1), std::max(frame.height() - (perPile - 1) * step, 1));
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = arrangement.windows[i];
        // With 7 to a pile, window 7 is back at offset 0 and begins the next pile.
        const int offset = (i % perPile) * step;
        PlaceWindow(*window, QRect(frame.topLeft() + QPoint(offset, offset), size));
        window->raise();
    }
    if (active != nullptr && !active->isMinimized()) {
        active->raise();
    }
}

void TileWindows(QMdiArea& area, Qt::Orientation orientation)
{
    TArrangement arrangement = Collect(area);
    // Collect gives the least recently active window first, but the first tile belongs to the most
    // recent one.
    std::reverse(arrangement.windows.begin(), arrangement.windows.end());
    const QRect& frame = arrangement.area;
    const int count = static_cast<int>(arrangement.windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = arrangement.windows[i];
        if (orientation == Qt::Horizontal) {
            // Each edge is computed from the whole height, so rounding leaves neither gaps nor
            // overlaps: 100 for three windows gives edges 0, 33, 66 and 100. With no windows the
            // loop does not run, so count is never a zero divisor.
            const int top = frame.height() * i / count;
            const int bottom = frame.height() * (i + 1) / count;
            PlaceWindow(*window, QRect(frame.left(), frame.top() + top, frame.width(), bottom - top));
        } else {
            const int left = frame.width() * i / count;
            const int right = frame.width() * (i + 1) / count;
            PlaceWindow(*window, QRect(frame.left() + left, frame.top(), right - left, frame.height()));
        }
    }
}
