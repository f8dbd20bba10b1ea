// The status bar's report of a long range scan: the file's name and a progress bar.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class TTextView;

// Follows the scan of one view at a time, the one opened last. It stays hidden
// for scans that end within the delay, so a short file never makes it flicker.
class TScanProgress : public QWidget {
    Q_OBJECT
public:
    explicit TScanProgress(QWidget* parent = nullptr, int delayMs = 300);

    // From now on reports the scan of `view`, named `fileName`; hidden while it
    // has nothing to report.
    void Watch(TTextView* view, const QString& fileName);

private:
    void Report(int scanned, int total);
    void Stop();

    QLabel* m_name = nullptr;
    QProgressBar* m_bar = nullptr;
    QPointer<TTextView> m_view;
    QMetaObject::Connection m_progress;
    QMetaObject::Connection m_destroyed;
    QElapsedTimer m_since;
    int m_delayMs;
};
