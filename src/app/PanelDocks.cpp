// The side panels' places: docking, the view menu's entries and the saved state.
#include "app/PanelDocks.h"

#include "shell/ViewerSettings.h"

#include <QByteArray>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kPanelSection = "Fenster";
constexpr std::string_view kPanelKey = "Leisten";
// Bumped when the panels change in a way an old saved state must not be applied to.
constexpr int kStateVersion = 1;

} // namespace

TPanelDocks::TPanelDocks(QMainWindow* window, QMenu* viewMenu) : QObject(window), m_window(window), m_viewMenu(viewMenu)
{
}

void TPanelDocks::AddPanel(QDockWidget* panel, Qt::DockWidgetArea area, TPanelStart start)
{
    if (m_count == 0) {
        m_viewMenu->addSeparator();
    }
    ++m_count;
    m_viewMenu->addAction(panel->toggleViewAction());
    connect(panel, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        m_shownOnce = m_shownOnce || visible;
    });
    // A saved place brings its own visibility; restoring asks before the panel is docked,
    // else the dock counts as placed, hidden. A dock made after the window was shown stays
    // hidden until shown.
    const bool placed = m_restored && m_window->restoreDockWidget(panel);
    if (!placed) {
        m_window->addDockWidget(area, panel);
    }
    if (start == TPanelStart::psHidden || (start == TPanelStart::psAsLastRun && !placed)) {
        panel->hide();
    } else if (!placed) {
        panel->show();
    }
}

void TPanelDocks::Restore(TViewerSettings* settings)
{
    m_settings = settings;
    m_restored = true;
    if (m_settings == nullptr) {
        return;
    }
    const std::string saved = m_settings->ReadString(kPanelSection, kPanelKey, {});
    m_hadState = !saved.empty();
    if (m_hadState) {
        m_window->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(saved)), kStateVersion);
    }
}

void TPanelDocks::Save()
{
    // Panels never shown leave the settings as they were.
    if (m_settings == nullptr || m_count == 0 || !(m_shownOnce || m_hadState)) {
        return;
    }
    m_settings->WriteString(kPanelSection, kPanelKey, m_window->saveState(kStateVersion).toBase64().toStdString());
}
