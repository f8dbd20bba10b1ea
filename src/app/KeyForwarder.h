// Hands plain key presses of a widget to a function, for the panels' trees and filter boxes.
#pragma once

#include <QObject>

#include <functional>

// Installed as an event filter: a key press without modifiers (keypad keys count as
// none) goes to onKey first; when it returns true the key is taken, else the widget
// sees it as usual.
class TKeyForwarder : public QObject {
public:
    TKeyForwarder(QObject* parent, std::function<bool(int key)> onKey) : QObject(parent), m_onKey(std::move(onKey)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(int key)> m_onKey;
};
