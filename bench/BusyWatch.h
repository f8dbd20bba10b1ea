// How long the GUI thread was kept from its event loop, for the main-window benchmarks.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The longest the event loop was kept from a timer due every millisecond: what the
// longest piece of work on the GUI thread took, give or take a millisecond.
class TBusyWatch {
public:
    TBusyWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_clock.isValid()) {
                m_longestMs = std::max(m_longestMs, static_cast<double>(m_clock.nsecsElapsed()) / 1e6 - 1);
            }
            m_clock.start();
        });
        m_timer.start();
    }

    double LongestMs() const { return m_longestMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_longestMs = 0;
};
