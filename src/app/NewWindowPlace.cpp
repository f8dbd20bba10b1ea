// Where the frame puts a new document window, and how those windows follow the frame's size.
#include "app/NewWindowPlace.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace {

// Below this a window shows hardly a line; a smaller area still gets a window inside it.
constexpr QSize kSmallest(200, 120);

} // namespace

TNewWindowPlace::TNewWindowPlace(QMdiArea* area) : QObject(area), m_viewport(area->viewport())
{
    // Only the viewport is asked from here on: it outlives the area's own destructor.
    m_viewport->installEventFilter(this);
}

QRect TNewWindowPlace::PlaceFor(int index) const
{
    const QRect area = m_viewport->rect();
    const QSize size(std::min(std::max(area.width() * 3 / 4, kSmallest.width()), std::max(area.width(), 1)),
                     std::min(std::max(area.height() * 3 / 4, kSmallest.height()), std::max(area.height(), 1)));
    const int step = std::max(m_viewport->style()->pixelMetric(QStyle::PM_TitleBarHeight), 16);
    const int fitting =
        std::max(1, std::min((area.width() - size.width()) / step, (area.height() - size.height()) / step) + 1);
    const int place = index % fitting;
    return {QPoint(place * step, place * step), size};
}

void TNewWindowPlace::Place(QMdiSubWindow* window, int index)
{
    const QRect place = PlaceFor(index);
    window->setGeometry(place);
    std::erase_if(m_placed, [](const TPlaced& placed) { return placed.window.isNull(); });
    m_placed.push_back({window, index, place});
}

void TNewWindowPlace::Refit()
{
    std::erase_if(m_placed, [](const TPlaced& placed) {
        // Gone, or moved or sized since: no longer ours to place.
        return placed.window.isNull() ||
               (!placed.window->isMaximized() && !placed.window->isMinimized() && placed.window->geometry() != placed.given);
    });
    for (TPlaced& placed : m_placed) {
        if (placed.window->isMaximized() || placed.window->isMinimized()) {
            continue; // restored, it comes back to the place it was given
        }
        placed.given = PlaceFor(placed.index);
        placed.window->setGeometry(placed.given);
    }
}

bool TNewWindowPlace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize) {
        Refit();
    }
    return QObject::eventFilter(watched, event);
}
