// Where the main window's side panels go: placed, listed under "Ansicht", their places remembered.
#pragma once

#include <QObject>

#include <cstdint>

class QDockWidget;
class QMainWindow;
class QMenu;
class TViewerSettings;

// Whether a panel shows when it is added: always, never (it shows itself once it has
// something to show), or as the last run left it, hidden when it had no place then.
enum class TPanelStart : std::uint8_t { psShown, psHidden, psAsLastRun };

// A panel is a part that owns its dock widget and hands it over here; the window
// only places it. The docks' places and visibility are kept in the viewer's
// settings under a key of their own; without any panel nothing is written.
class TPanelDocks : public QObject {
    Q_OBJECT
public:
    TPanelDocks(QMainWindow* window, QMenu* viewMenu);

    // Docks the panel in `area` and adds its show/hide entry at the end of the view
    // menu. The panel needs an object name of its own: its place is kept under it.
    // A panel added after Restore takes its place from the last run.
    void AddPanel(QDockWidget* panel, Qt::DockWidgetArea area, TPanelStart start = TPanelStart::psShown);
    // Puts the panels where they were in the last run; panels added later find
    // their place as they come. Saves into the same settings from then on.
    void Restore(TViewerSettings* settings);
    // Writes the panels' places; the window calls it as it goes.
    void Save();
    int Count() const { return m_count; }

private:
    QMainWindow* m_window;
    QMenu* m_viewMenu;
    TViewerSettings* m_settings = nullptr;
    int m_count = 0;
    bool m_restored = false;
    bool m_hadState = false;
    bool m_shownOnce = false;
};
