// What the main window does with code bases: opening a folder or project, showing a file, unit and form.
#include "app/Main.h"

#include "app/OpenFolderDialog.h"
#include "app/ProjectPanel.h"
#include "project/FormPartner.h"
#include "project/ProjectEntry.h"
#include "shell/ChildWin.h"
#include "shell/FilePath.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

// Routes folders, project files and documents to the project panel or to an MDI child window. The
// dialog and the text overload both end in OpenProject(TFilePath), which chooses between the panel
// and OpenDocument. ShowDocument looks for a child that already shows the file before it opens
// one, and ViewFormPartnerExecute uses it to move between a unit and its form.
void TMainForm::FileOpenFolderExecute()
{
    if (m_openFolderDialog == nullptr) {
        m_openFolderDialog = new TOpenFolderDialog(this);
    }
    if (m_openFolderDialog->exec() != QDialog::Accepted || m_openFolderDialog->Chosen().isEmpty()) {
        return;
    }
    OpenProject(m_openFolderDialog->Chosen());
}

void TMainForm::OpenProject(const QString& path) { OpenProject(TFilePath::Entered(path)); }

void TMainForm::OpenProject(const TFilePath& path)
{
    // Two tests, because a project file that is also a Pascal source fails OpensAsProject but
    // passes IsProjectFile; either one sends the path to the panel.
    if (!TProjectPanel::OpensAsProject(path) && !TProjectPanel::IsProjectFile(path)) {
        // Anything else still opens: as the document it is.
        OpenDocument(path);
        return;
    }
    DockProjectPanel();
    m_projectPanel->Open(path.Text());
}

void TMainForm::ShowDocument(const QString& path)
{
    const TFilePath wanted(path);
    for (QMdiSubWindow* window : MdiChildren()) {
        auto* child = qobject_cast<TMDIChild*>(window);
        if (child != nullptr && child->File() == wanted) {
            if (child->isMinimized()) {
                child->showNormal();
            }
            m_mdiArea->setActiveSubWindow(child);
            return;
        }
    }
    OpenDocument(wanted);
}

void TMainForm::ViewFormPartnerExecute()
{
    const TMDIChild* child = ActiveMdiChild();
    if (child == nullptr) {
        return;
    }
    const std::string& path = child->File().Native();
    if (const std::optional<std::string> partner = FindFormPartner(path)) {
        ShowDocument(TFilePath::FromNative(*partner).Text());
        // Asked for again, since ShowDocument may have changed the active child. It can be null or
        // something other than a form, so both are checked before the preview is switched on.
        TMDIChild* form = ActiveMdiChild();
        if (m_formPictureLastUsed && form != nullptr && form->IsForm() && !form->FormPreviewShown()) {
            form->ShowFormPreview(true);
            UpdateActions();
        }
        return;
    }
    statusBar()->showMessage(IsFormFileName(path) ? QStringLiteral("Keine Unit zu diesem Formular gefunden")
                                                  : QStringLiteral("Kein Formular zu dieser Unit gefunden"));
}
