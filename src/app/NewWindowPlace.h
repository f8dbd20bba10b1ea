// Where the frame puts a new document window, and how those windows follow the frame's size.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// A new window takes three quarters of the frame's client area, each one a title bar
// further down and right, starting over at the top left before one would leave the
// area. A window placed so keeps following the area while its geometry is still the one
// it was given: windows opened before the frame had its size (a window manager that
// sizes it after it showed, a side panel joining) then fit the area as it is. Once the
// reader or an arrangement has moved or sized a window, it stays where it was put.
class TNewWindowPlace : public QObject {
    Q_OBJECT
public:
    explicit TNewWindowPlace(QMdiArea* area);

    // Places a window just added to the area; `index` counts the windows opened before it.
    void Place(QMdiSubWindow* window, int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TPlaced {
        QPointer<QMdiSubWindow> window;
        int index = 0;
        QRect given;
    };

    QRect PlaceFor(int index) const;
    void Refit();

    QWidget* m_viewport; // the area's, where the windows are
    std::vector<TPlaced> m_placed;
};
