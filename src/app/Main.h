// The main window: the frame of the document windows, with the program's commands.
#pragma once

#include "app/FindDialog.h"
#include "shell/ChildWin.h"

#include <QList>
#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TFindCommand;
class TFindDialog;
class TGotoLineDialog;
class TMDIChild;
class TMdiTabs;
class TOpenDialog;
class TScanProgress;
class TPersistentFormPos;
class TReadingOptions;
class TTextView;
class TViewerSettings;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    // Document windows go first, so that their tabs leave before the strip does.
    ~TMainForm() override;

    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // The word-wrap setting every document view follows.
    bool WrapLines() const { return m_wrapLines; }
    // Whether the window position is remembered when the program ends.
    bool SaveFormPos() const { return m_saveFormPos; }

    TMdiTabs* MdiTabs() const { return m_mdiTabs; }
    QMdiArea* MdiArea() const { return m_mdiArea; }
    QToolBar* ActionToolBar1() const { return m_actionToolBar1; }

    QAction* EditCopy2() const { return m_editCopy2; }
    QAction* EditSelectAll1() const { return m_editSelectAll1; }
    QAction* WindowCascade2() const { return m_windowCascade2; }
    QAction* WindowTileHorizontal2() const { return m_windowTileHorizontal2; }
    QAction* WindowTileVertical2() const { return m_windowTileVertical2; }
    QAction* WindowMinimizeAll2() const { return m_windowMinimizeAll2; }
    QAction* WindowCloseAll() const { return m_windowCloseAll; }
    QAction* FileOpen2() const { return m_fileOpen2; }
    QAction* FileExit2() const { return m_fileExit2; }
    QAction* FileClose() const { return m_fileClose; }
    QAction* FileReload() const { return m_fileReload; }
    QAction* FileCancelLoad() const { return m_fileCancelLoad; }
    QAction* HelpAbout() const { return m_helpAbout; }
    QAction* EditFind() const { return m_editFind; }
    QAction* EditFindNext() const { return m_editFindNext; }
    QAction* EditFindPrevious() const { return m_editFindPrevious; }
    QAction* EditGotoLine() const { return m_editGotoLine; }
    QAction* ViewWordWrap() const { return m_viewWordWrap; }
    QAction* ViewSaveFormPos() const { return m_viewSaveFormPos; }
    QMenu* FileRecentMenu() const { return m_fileRecentMenu; }
    // The permanent field at the right of the status bar: where the caret of the active document stands.
    QLabel* PositionLabel() const { return m_positionLabel; }
    // The viewer's own settings; nullptr only when setting up the window failed.
    TViewerSettings* ViewerSettings() const { return m_viewerSettings.get(); }
    // The coding and zoom of every view, with their commands.
    TReadingOptions* ReadingOptions() const { return m_readingOptions; }
    // The modeless find dialog, created with the window and kept for its lifetime.
    TFindDialog* FindDialog1() const { return m_findDialog1; }
    // Made on first use of "Gehe zu Zeile", then kept.
    TGotoLineDialog* GotoLineDialog() const { return m_gotoLineDialog; }
    // Replaces what a press of Find does, so tests can watch the beep and the message.
    void SetFindCommand(std::unique_ptr<TFindCommand> command);
    // Every action, in the order the window holds them.
    QList<QAction*> Actions() const;

    // The document windows in the order they were opened.
    QList<QMdiSubWindow*> MdiChildren() const;
    int MdiChildCount() const;
    // The document window in front, or nullptr.
    TMDIChild* ActiveMdiChild() const;

    // Opens each path in a new document window, in order. A plain file that
    // cannot be opened raises the open error, and the paths after it are not opened.
    void OpenDocuments(const QStringList& paths);
    // A path is decoded as NativePath does; one from Qt's open dialog may hold
    // U+FFFD where the file name has a byte that is no UTF-8.
    void OpenDocument(const QString& path);
    // How windows opened from now on read large files, and how long the status
    // bar waits before it shows a load or scan under way.
    void SetLoadTuning(const TLoadTuning& tuning, int progressDelayMs);
    TScanProgress* ScanProgress() const { return m_scanProgress; }

public slots:
    // Refreshes the enabled state of the actions; runs when the active window, a
    // document view's selection or its focus changes, and when a window goes.
    void UpdateActions();

    void FileOpen2Execute();
    void FileCloseExecute();
    // Reads the active document again, keeping its place.
    void FileReloadExecute();
    // Stops reading the file of the active window, which stays empty.
    void FileCancelLoadExecute();
    void EditFindExecute();
    void ViewWordWrapExecute();
    void ViewSaveFormPosExecute();
    void HelpAboutExecute();
    void WindowCascade2Execute();
    void WindowTileHorizontal2Execute();
    void WindowTileVertical2Execute();
    void WindowMinimizeAll2Execute();
    void WindowCloseAllExecute();
    void EditCopy2Execute();
    void EditSelectAll1Execute();
    // Each press of the find dialog's Find button: finds in the active document's view.
    void FindDialog1Find();
    // The last search again without the dialog, downwards / upwards; the dialog when there was none.
    void EditFindNextExecute();
    void EditFindPreviousExecute();
    void EditGotoLineExecute();

protected:
    void FormCreate();
    void FormDestroy();
    void FileCloseUpdate();
    void EditFindUpdate();

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    // A toolbar button's hint leaves the status bar with the pointer, also when the button turns off under it.
    void WatchHints();
    // Fills "Zuletzt geöffnet" from the settings each time it opens.
    void FillRecentMenu();
    // Lists the document windows at the end of "Fenster" each time it opens, the active one checked.
    void FillWindowMenu();
    // Tells the reader in the status bar when the active document's file changed on disk.
    void ShowChangedOnDisk();
    // "Zeile L, Spalte C", and the selection's length when there is one; empty without a document.
    void UpdatePosition();
    // "Quellora - NAME" for the active document, plain "Quellora" without one.
    void UpdateTitle();
    // The document view that has the keyboard focus, which copy and select all work on.
    TTextView* FocusedView() const;
    QRect NewChildGeometry() const;
    // Finds in the active view and remembers the search for F3.
    void RunFind(const QString& text, TFindOptions options);
    // Puts the active view's caret at the end of its selection that lies in the search direction.
    void SearchFromSelectionEnd(bool down);
    // Moves the find dialog off the selected match when it covers it.
    void MoveFindDialogAside(const TTextView& view);
    void ApplyReadingOptions();
    void RestoreReadingOptions();
    void StoreReadingOptions();
    void ShowActiveCoding();
    // The status bar's progress follows the active window's load or scan.
    void ShowActiveProgress();
    void LoadFinished(TMDIChild* child);
    // A document cut off at the last line that can be counted is noted in the status bar.
    void ShowTruncated();

    // The settings file's side of remembering the position.
    bool LoadStoredPosition();
    void SaveStoredPosition();
    void DeleteStoredSettings();

    QMdiArea* m_mdiArea = nullptr;
    TMdiTabs* m_mdiTabs = nullptr;
    QToolBar* m_actionToolBar1 = nullptr;
    TOpenDialog* m_openDialog = nullptr;
    TFindDialog* m_findDialog1 = nullptr;
    std::unique_ptr<TFindCommand> m_findCommand;
    TScanProgress* m_scanProgress = nullptr;
    TGotoLineDialog* m_gotoLineDialog = nullptr;
    QString m_lastFindText;
    TFindOptions m_lastFindOptions;
    std::unique_ptr<TViewerSettings> m_viewerSettings;
    QMenu* m_fileRecentMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    // The entries FillWindowMenu added last time, replaced on each opening.
    QList<QAction*> m_windowListEntries;
    QLabel* m_positionLabel = nullptr;
    TReadingOptions* m_readingOptions = nullptr;

    QAction* m_editCopy2 = nullptr;
    QAction* m_editSelectAll1 = nullptr;
    QAction* m_windowCascade2 = nullptr;
    QAction* m_windowTileHorizontal2 = nullptr;
    QAction* m_windowTileVertical2 = nullptr;
    QAction* m_windowMinimizeAll2 = nullptr;
    QAction* m_windowCloseAll = nullptr;
    QAction* m_fileOpen2 = nullptr;
    QAction* m_fileExit2 = nullptr;
    QAction* m_fileClose = nullptr;
    QAction* m_fileReload = nullptr;
    QAction* m_fileCancelLoad = nullptr;
    TLoadTuning m_loadTuning;
    QAction* m_helpAbout = nullptr;
    QAction* m_editFind = nullptr;
    QAction* m_editFindNext = nullptr;
    QAction* m_editFindPrevious = nullptr;
    QAction* m_editGotoLine = nullptr;
    QAction* m_viewWordWrap = nullptr;
    QAction* m_viewSaveFormPos = nullptr;

    bool m_wrapLines = true;
    bool m_saveFormPos = false;
    std::unique_ptr<TPersistentFormPos> m_persistentFormPos;
};
