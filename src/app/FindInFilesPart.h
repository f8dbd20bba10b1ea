// The main window's find-in-files part: the dialog, the "Suchergebnisse" panel, F4 and opening a match.
#pragma once

#include <QObject>
#include <QString>

class QWidget;
class TCodingMenu;
class TFilePath;
class TFindInFilesDialog;
class TMDIChild;
class TPartHost;
class TProjectPanel;
class TSearchResultsPanel;
class TViewerSettings;

// Owns the results panel and the dialog (made on first use, then kept), runs "In
// Dateien suchen" and the steps through its matches (the window makes the actions;
// this connects them) and docks the panel below the frame with the first search. A
// match opens through the window (ShowDocument). The search proposes the project
// panel's folder and reads files in the coding new windows get.
class TFindInFilesPart : public QObject {
    Q_OBJECT
public:
    TFindInFilesPart(TPartHost& host, const TProjectPanel& projects, const TCodingMenu& codings, QWidget* window);

    TSearchResultsPanel* Panel() const { return m_searchResults; }
    // nullptr before the first search.
    TFindInFilesDialog* Dialog() const { return m_findInFilesDialog; }
    // The dialog keeps its folder history and file patterns there.
    void SetSettings(TViewerSettings* settings) { m_settings = settings; }

private:
    // Asks what to search for and where, then fills the panel.
    void SearchFindInFilesExecute();
    // F4 / Shift+F4: the next or previous match of that search, shown in its file.
    void SearchNextResultExecute();
    void SearchPreviousResultExecute();
    // Places the search results below the frame, once.
    void DockSearchResults();
    // The folder a search in files proposes: the project panel's, else the active file's.
    QString SearchFolder() const;
    // Shows a match the results panel asks for, selected as "Suchen" selects one.
    void OpenSearchMatch(const TFilePath& path, int line, int column, int length, bool focusView);
    void StepSearchResult(bool forward);
    TMDIChild* ActiveMdiChild() const;

    TPartHost& m_host;
    const TProjectPanel& m_projects;
    const TCodingMenu& m_codings;
    TViewerSettings* m_settings = nullptr;
    TSearchResultsPanel* m_searchResults = nullptr;
    bool m_searchDocked = false;
    TFindInFilesDialog* m_findInFilesDialog = nullptr;
};
