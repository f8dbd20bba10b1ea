// The main window's project part: the "Projekt" panel, "Ordner öffnen" and what opens as a project.
#pragma once

#include <QObject>

#include <string>

class QWidget;
class TFilePath;
class TOpenFolderDialog;
class TPartHost;
class TProjectPanel;
class TViewerSettings;

// Owns the "Projekt" panel and the folder dialog, runs "Ordner öffnen" (the window
// makes the action; this connects it) and docks the panel beside the frame with the
// first folder or project, so a window that never opens one looks and saves as it
// always did. The tree selects the active document's file. Files chosen in the tree
// open through the window (ShowDocument).
class TProjectPart : public QObject {
    Q_OBJECT
public:
    TProjectPart(TPartHost& host, QWidget* window);

    TProjectPanel* Panel() const { return m_projectPanel; }

    // The panel keeps its folder there; reopened from the last run, it is docked by
    // DockIfOpen, which the window calls once its other panels are placed.
    void SetSettings(TViewerSettings* settings);
    void DockIfOpen();

    // A folder or any project file, .dpr and .lpr included, in the panel; any other file as a document.
    void OpenProject(const TFilePath& path);

private:
    // Asks for a folder or project file and shows it in the panel.
    void FileOpenFolderExecute();
    // Places the panel beside the frame, once.
    void DockProjectPanel();
    // On activation, and when the active window shows another file (a new window
    // gets its file after it is activated).
    void SelectActiveFile(bool onActivation);

    TPartHost& m_host;
    TProjectPanel* m_projectPanel = nullptr;
    TOpenFolderDialog* m_openFolderDialog = nullptr;
    bool m_projectDocked = false;
    // The file the tree was last asked to select for the active window.
    std::string m_selectedFile;
};
