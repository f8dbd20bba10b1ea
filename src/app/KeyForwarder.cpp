// Plain key presses to a function before the widget sees them.
#include "app/KeyForwarder.h"

#include <QKeyEvent>

bool TKeyForwarder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (m_onKey(key->key())) {
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
