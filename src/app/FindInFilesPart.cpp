// The find-in-files part: the dialog, the results panel, F4 and opening a match.
#include "app/FindInFilesPart.h"

#include "app/ActiveDocument.h"
#include "app/Application.h"
#include "app/CodingMenu.h"
#include "app/FindInFilesDialog.h"
#include "app/PanelDocks.h"
#include "app/PartHost.h"
#include "app/ProjectPanel.h"
#include "app/SearchResultsPanel.h"
#include "project/DirectoryCache.h"
#include "shell/ChildWin.h"
#include "shell/FilePath.h"
#include "shell/NativePath.h"
#include "view/TextView.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QStatusBar>

namespace {

// What the list keeps of a search that matches everywhere; the counts stay exact.
constexpr std::size_t kShownPerFile = 10'000;
constexpr std::size_t kShownTotal = 100'000;

} // namespace

TFindInFilesPart::TFindInFilesPart(TPartHost& host, const TProjectPanel& projects, const TCodingMenu& codings,
                                   QWidget* window)
    : QObject(window), m_host(host), m_projects(projects), m_codings(codings)
{
    m_searchResults = new TSearchResultsPanel(window);
    // Like the project panel, it joins the window with the first search.
    m_searchResults->Dock()->hide();
    connect(m_searchResults, &TSearchResultsPanel::OpenRequested, this,
            [this](const TFilePath& path, int line, int column, int length, bool focusView) {
                RunGuarded([&] { OpenSearchMatch(path, line, column, length, focusView); });
            });
    connect(m_searchResults, &TSearchResultsPanel::StateChanged, this, [this] { m_host.UpdateActions(); });
    const auto handle = [this](TCommandId id, void (TFindInFilesPart::*handler)()) {
        connect(m_host.Command(id), &QAction::triggered, this, Guarded(this, handler));
    };
    handle(TCommandId::SearchFindInFiles, &TFindInFilesPart::SearchFindInFilesExecute);
    handle(TCommandId::SearchNextResult, &TFindInFilesPart::SearchNextResultExecute);
    handle(TCommandId::SearchPreviousResult, &TFindInFilesPart::SearchPreviousResultExecute);
}

TMDIChild* TFindInFilesPart::ActiveMdiChild() const { return m_host.ActiveDocument()->Window(); }

void TFindInFilesPart::DockSearchResults()
{
    if (!m_searchDocked) {
        m_searchDocked = true;
        m_host.PanelDocks()->AddPanel(m_searchResults->Dock(), Qt::BottomDockWidgetArea);
    }
}

QString TFindInFilesPart::SearchFolder() const
{
    if (const QString root = m_projects.Root(); !root.isEmpty()) {
        // A project is searched in the folder it lies in.
        return IsFolder(NativePath::Encode(root)) ? root : QFileInfo(root).absolutePath();
    }
    if (const TMDIChild* child = ActiveMdiChild(); child != nullptr && !child->File().Text().isEmpty()) {
        return QFileInfo(child->File().Text()).absolutePath();
    }
    return {};
}

void TFindInFilesPart::SearchFindInFilesExecute()
{
    if (m_findInFilesDialog == nullptr) {
        m_findInFilesDialog = new TFindInFilesDialog(m_host.Window());
        m_findInFilesDialog->SetSettings(m_settings);
    }
    // A selection within one line is most likely what the reader wants to look for.
    QString selected;
    if (const TMDIChild* child = ActiveMdiChild()) {
        selected = child->Editor()->SelectionInOneLine();
    }
    // Files are searched in the coding new windows get.
    const TCodingChoice coding = m_codings.Default();
    // The last folder searched stays while it lies in the open project, or none is open.
    const QString folder = SearchFolder();
    m_findInFilesDialog->Prepare(selected, folder, m_projects.Root().isEmpty() ? QString() : folder, coding);
    if (m_findInFilesDialog->exec() != QDialog::Accepted) {
        return;
    }
    TFolderGrepOptions options = m_findInFilesDialog->Options();
    options.maxStoredPerFile = kShownPerFile;
    options.maxStoredTotal = kShownTotal;
    DockSearchResults();
    // Each result shows in the coding its window would: the file's own, else the default.
    m_searchResults->Start(std::move(options), NativePath::Absolute(m_findInFilesDialog->Folder()),
                           [codings = &m_codings](const std::string& path) { return codings->ChoiceFor(path); });
}

void TFindInFilesPart::SearchNextResultExecute() { StepSearchResult(true); }

void TFindInFilesPart::SearchPreviousResultExecute() { StepSearchResult(false); }

void TFindInFilesPart::StepSearchResult(bool forward)
{
    if (!m_searchResults->Step(forward)) {
        QApplication::beep();
        m_host.StatusBar()->showMessage(forward ? QStringLiteral("Kein weiterer Treffer") : QStringLiteral("Kein vorheriger Treffer"));
    }
}

void TFindInFilesPart::OpenSearchMatch(const TFilePath& path, int line, int column, int length, bool focusView)
{
    m_host.ShowDocument(path);
    TMDIChild* child = ActiveMdiChild();
    if (child == nullptr || child->File() != path) {
        return;
    }
    child->SelectMatch({column, line}, length);
    if (focusView) {
        child->Editor()->setFocus();
    }
}
