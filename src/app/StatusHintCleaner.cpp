// Takes a toolbar button's hint off the status bar when it no longer applies.
#include "app/StatusHintCleaner.h"

#include <QAction>
#include <QEvent>
#include <QStatusBar>
#include <QToolButton>

// Filters the events of the buttons given to Watch and clears the status bar when a button is
// hidden, disabled or left by the pointer while the bar still shows its hint. The events are only
// observed: the filter returns false, so the button still gets them.
TStatusHintCleaner::TStatusHintCleaner(QStatusBar* statusBar, QObject* parent)
    : QObject(parent), m_statusBar(statusBar)
{
}

void TStatusHintCleaner::Watch(QWidget* button)
{
    if (button != nullptr) {
        button->installEventFilter(this);
    }
}

bool TStatusHintCleaner::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::Leave:
        ClearHintOf(*widget);
        break;
    case QEvent::EnabledChange:
        // The event also comes when a button is switched on, and then its hint still applies.
        if (!widget->isEnabled()) {
            ClearHintOf(*widget);
        }
        break;
    default:
        break;
    }
    return false;
}

void TStatusHintCleaner::ClearHintOf(const QWidget& button)
{
    const QString shown = m_statusBar->currentMessage();
    const auto* tool = qobject_cast<const QToolButton*>(&button);
    const QAction* action = tool != nullptr ? tool->defaultAction() : nullptr;
    // An empty bar is ruled out first, as it would equal the empty status tip of an action without
    // a hint.
    if (!shown.isEmpty() && action != nullptr && action->statusTip() == shown) {
        m_statusBar->clearMessage();
    }
}
