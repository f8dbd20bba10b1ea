// Hands plain key presses on a widget to a function, which may take them (Return in a list, Esc in a panel).
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <functional>
#include <utility>

// Installed as an event filter; presses without modifiers (the keypad's count as
// none) go to onKey, which returns true to take the key from the widget.
class TKeyForwarder : public QObject {
public:
    TKeyForwarder(QObject* parent, std::function<bool(int key)> onKey) : QObject(parent), m_onKey(std::move(onKey)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_onKey(key->key())) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(int key)> m_onKey;
};
