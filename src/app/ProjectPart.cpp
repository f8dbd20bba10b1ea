// The project part: opening a folder or project in the "Projekt" panel, which follows the active file.
#include "app/ProjectPart.h"

#include "app/ActiveDocument.h"
#include "app/Application.h"
#include "app/OpenFolderDialog.h"
#include "app/PanelDocks.h"
#include "app/PartHost.h"
#include "app/ProjectPanel.h"
#include "shell/ChildWin.h"
#include "shell/FilePath.h"

#include <QAction>
#include <QDockWidget>

TProjectPart::TProjectPart(TPartHost& host, QWidget* window) : QObject(window), m_host(host)
{
    m_projectPanel = new TProjectPanel(window);
    // The panel joins the window with the first folder or project, so a window that never
    // opens one looks and saves as it always did.
    m_projectPanel->Dock()->hide();
    connect(m_projectPanel, &TProjectPanel::OpenRequested, this,
            [this](const TFilePath& path) { RunGuarded([this, &path] { m_host.ShowDocument(path); }); });
    connect(m_host.Command(TCommandId::FileOpenFolder), &QAction::triggered, this,
            Guarded(this, &TProjectPart::FileOpenFolderExecute));
    const TActiveDocument* active = m_host.ActiveDocument();
    connect(active, &TActiveDocument::Changed, this, [this] { SelectActiveFile(true); });
    connect(active, &TActiveDocument::DocumentShown, this, [this] { SelectActiveFile(false); });
}

void TProjectPart::SetSettings(TViewerSettings* settings) { m_projectPanel->SetSettings(settings); }

void TProjectPart::DockIfOpen()
{
    if (!m_projectPanel->Root().isEmpty()) {
        DockProjectPanel(); // reopened from the last run
    }
}

void TProjectPart::FileOpenFolderExecute()
{
    if (m_openFolderDialog == nullptr) {
        m_openFolderDialog = new TOpenFolderDialog(m_host.Window());
    }
    if (m_openFolderDialog->exec() != QDialog::Accepted || m_openFolderDialog->Chosen().isEmpty()) {
        return;
    }
    OpenProject(TFilePath::Entered(m_openFolderDialog->Chosen()));
}

void TProjectPart::OpenProject(const TFilePath& path)
{
    if (!TProjectPanel::OpensAsProject(path) && !TProjectPanel::IsProjectFile(path)) {
        // Anything else still opens: as the document it is.
        m_host.OpenDocument(path);
        return;
    }
    DockProjectPanel();
    m_projectPanel->Open(path.Text());
}

void TProjectPart::DockProjectPanel()
{
    if (!m_projectDocked) {
        m_projectDocked = true;
        m_host.PanelDocks()->AddPanel(m_projectPanel->Dock(), Qt::LeftDockWidgetArea);
    }
}

void TProjectPart::SelectActiveFile(bool onActivation)
{
    const TMDIChild* child = m_host.ActiveDocument()->Window();
    if (child == nullptr || (!onActivation && child->File().Native() == m_selectedFile)) {
        return;
    }
    m_selectedFile = child->File().Native();
    m_projectPanel->SelectFile(child->File());
}
