// What the main window does for a search in files: the dialog, the results panel, F4 and opening a match.
#include "app/Main.h"

#include "app/FindInFilesDialog.h"
#include "app/PanelDocks.h"
#include "app/ProjectPanel.h"
#include "app/CodingMenu.h"
#include "app/SearchResultsPanel.h"
#include "project/DirectoryCache.h"
#include "shell/ChildWin.h"
#include "shell/NativePath.h"

#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QStatusBar>

namespace {

// What the list keeps of a search that matches everywhere; the counts stay exact.
constexpr std::size_t kShownPerFile = 10'000;
constexpr std::size_t kShownTotal = 100'000;

} // namespace

void TMainForm::DockSearchResults()
{
    if (!m_searchDocked) {
        m_searchDocked = true;
        m_panelDocks->AddPanel(m_searchResults->Dock(), Qt::BottomDockWidgetArea);
    }
}

QString TMainForm::SearchFolder() const
{
    if (const QString root = m_projectPanel->Root(); !root.isEmpty()) {
        // A project is searched in the folder it lies in.
        return IsFolder(NativePath::Encode(root)) ? root : QFileInfo(root).absolutePath();
    }
    if (const TMDIChild* child = ActiveMdiChild(); child != nullptr && !child->FileName().isEmpty()) {
        return QFileInfo(child->FileName()).absolutePath();
    }
    return {};
}

void TMainForm::SearchFindInFilesExecute()
{
    if (m_findInFilesDialog == nullptr) {
        m_findInFilesDialog = new TFindInFilesDialog(this);
        m_findInFilesDialog->SetSettings(m_viewerSettings.get());
    }
    // A selection within one line is most likely what the reader wants to look for.
    QString selected;
    if (const TMDIChild* child = ActiveMdiChild()) {
        selected = child->SelectionInOneLine();
    }
    // Files are searched in the coding new windows get.
    const TCodingChoice coding = m_codingMenu->Default();
    // The last folder searched stays while it lies in the open project, or none is open.
    const QString folder = SearchFolder();
    m_findInFilesDialog->Prepare(selected, folder, m_projectPanel->Root().isEmpty() ? QString() : folder, coding);
    if (m_findInFilesDialog->exec() != QDialog::Accepted) {
        return;
    }
    TFolderGrepOptions options = m_findInFilesDialog->Options();
    options.maxStoredPerFile = kShownPerFile;
    options.maxStoredTotal = kShownTotal;
    DockSearchResults();
    // Each result shows in the coding its window would: the file's own, else the default.
    m_searchResults->Start(std::move(options), NativePath::Absolute(m_findInFilesDialog->Folder()),
                           [menu = m_codingMenu](const std::string& path) { return menu->ChoiceFor(path); });
}

void TMainForm::SearchNextResultExecute() { StepSearchResult(true); }

void TMainForm::SearchPreviousResultExecute() { StepSearchResult(false); }

void TMainForm::StepSearchResult(bool forward)
{
    if (!m_searchResults->Step(forward)) {
        QApplication::beep();
        statusBar()->showMessage(forward ? QStringLiteral("Kein weiterer Treffer") : QStringLiteral("Kein vorheriger Treffer"));
    }
}

void TMainForm::OpenSearchMatch(const QString& path, int line, int column, int length, bool focusView)
{
    ShowDocument(path);
    TMDIChild* child = ActiveMdiChild();
    if (child == nullptr || child->File() != TFilePath(path)) {
        return;
    }
    child->SelectMatch({column, line}, length);
    if (focusView) {
        child->FocusView();
    }
}
