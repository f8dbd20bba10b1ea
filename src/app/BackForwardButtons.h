// The mouse's back and forward buttons anywhere in a window, as the window's back and forward.
#pragma once

#include <QObject>

class QWidget;

// Watches the application's mouse presses (the widget under the pointer would take
// them otherwise) and reports those of the side buttons over `window` or anything in
// it; they go no further. Removes itself with the window.
class TBackForwardButtons : public QObject {
    Q_OBJECT
public:
    explicit TBackForwardButtons(QWidget* window);
    ~TBackForwardButtons() override;
    TBackForwardButtons(const TBackForwardButtons&) = delete;
    TBackForwardButtons& operator=(const TBackForwardButtons&) = delete;

signals:
    void Back();
    void Forward();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};
