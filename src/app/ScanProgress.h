// The status bar's report of a long load or range scan: the file's name and a progress bar.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class TActiveDocument;
class TMDIChild;
class TTextView;

// Follows the work of one document window at a time: reading its file in the
// background, then scanning its lines. It stays hidden for work that ends
// within the delay, so a short file never makes it flicker.
class TScanProgress : public QWidget {
    Q_OBJECT
public:
    explicit TScanProgress(QWidget* parent = nullptr, int delayMs = 300);
    void SetDelay(int ms) { m_delayMs = ms; }

    // From now on reports the load and then the scan of `child` (the active
    // window); nothing for nullptr. Hidden while there is nothing to report.
    void Watch(TMDIChild* child);
    // From now on watches whichever window is in front: when it comes to the front,
    // when it shows a new text, when its background load reports or ends.
    void Follow(const TActiveDocument& document);
    // Reports the scan of `view`, named `fileName`.
    void Watch(TTextView* view, const QString& fileName);

private:
    void ReportLoad(qint64 bytesRead, qint64 totalBytes);
    void ReportScan(int scanned, int total);
    void Show(qint64 done, qint64 total);
    void Stop();

    QLabel* m_name = nullptr;
    QProgressBar* m_bar = nullptr;
    QPointer<TMDIChild> m_child;
    QList<QMetaObject::Connection> m_connections;
    QElapsedTimer m_since;
    int m_delayMs;
};
