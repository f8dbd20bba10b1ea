// Side mouse buttons to back and forward.
#include "app/BackForwardButtons.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Filters events for the whole application, lets everything but side button presses in its own
// window pass, and turns those into the two signals. The filter is installed here and taken out
// again in the destructor.
TBackForwardButtons::TBackForwardButtons(QWidget* window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

TBackForwardButtons::~TBackForwardButtons() { qApp->removeEventFilter(this); }

bool TBackForwardButtons::eventFilter(QObject* watched, QEvent* event)
{
    // Both casts below rely on this check.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) {
        return false;
    }
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    if (button != Qt::BackButton && button != Qt::ForwardButton) {
        return false;
    }
    // A dialog is its own window, so presses over it are left alone even when this window is its
    // parent.
    if (static_cast<QWidget*>(watched)->window() != m_window) {
        return false;
    }
    if (button == Qt::BackButton) {
        emit Back();
    } else {
        emit Forward();
    }
    return true;
}
