// How large every document view shows its text: the font size and the zoom commands.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;
class TMDIChild;
class TViewerSettings;

// One setting for all views, like word wrap. The actions live on the window
// given to the constructor, so their shortcuts work wherever the focus is in it.
class TReadingOptions : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinFontSize = 6;
    static constexpr int kMaxFontSize = 48;

    explicit TReadingOptions(QWidget* window);

    // The zoom commands, at the menu's end.
    void AddToMenu(QMenu* menu);

    int FontSize() const { return m_fontSize; }
    void SetFontSize(int points);

    // Takes the font size of the last run from the settings, and from then on
    // writes every change there.
    void Restore(TViewerSettings& settings);

    // Gives the window the font size, and lets Ctrl+wheel over it zoom all windows.
    void Apply(TMDIChild& child);
    // Enlarges (steps > 0) or shrinks the font of all views.
    void ZoomBy(int steps) { SetFontSize(m_fontSize + steps); }

    QAction* ZoomIn() const { return m_zoomIn; }
    QAction* ZoomOut() const { return m_zoomOut; }
    QAction* ZoomReset() const { return m_zoomReset; }

signals:
    // The font size changed: apply to every view again.
    void Changed();

private:
    QAction* CreateAction(const QString& caption, const QString& hint);
    void Store();

    QWidget* m_window;
    QAction* m_zoomIn = nullptr;
    QAction* m_zoomOut = nullptr;
    QAction* m_zoomReset = nullptr;
    TViewerSettings* m_settings = nullptr;
    int m_fontSize;
};
