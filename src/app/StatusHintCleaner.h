// Takes a toolbar button's hint off the status bar when it no longer applies.
#pragma once

#include <QObject>

class QStatusBar;

// Qt puts a button's hint into the status bar when the pointer reaches it, but
// leaves it there when the button is switched off or hidden under the pointer.
// Watched buttons take their hint away then, and when the pointer leaves them;
// another message in the bar is left alone.
class TStatusHintCleaner : public QObject {
    Q_OBJECT
public:
    TStatusHintCleaner(QStatusBar* statusBar, QObject* parent);

    void Watch(QWidget* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Clears the bar when it shows the button's hint.
    void ClearHintOf(const QWidget& button);

    QStatusBar* m_statusBar;
};
