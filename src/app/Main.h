// The main window: the frame of the document windows, with the program's commands.
#pragma once

#include "coding/CodingChoice.h"
#include "app/CommandId.h"
#include "app/PartHost.h"
#include "search/BufferCoord.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <exception>
#include <memory>
#include <string_view>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TActiveDocument;
class TCaretPositionField;
class TFindInFilesPart;
class TJumpHistory;
class TProjectPart;
class TStructurePanel;
class TStructurePart;
class TFilePath;
class TFindCommand;
class TFindDialog;
class TFindInFilesDialog;
class TGotoLineDialog;
class TMDIChild;
class TMdiTabs;
class TNewWindowPlace;
class TOpenDialog;
class TPanelDocks;
class TProjectPanel;
class TPersistentFormPos;
class TCodingMenu;
class TReadingOptions;
class TRecentFilesMenu;
class TScanProgress;
class TSearchResultsPanel;
class TViewerSettings;
struct TLoadTuning;

// The window creates and places its parts (tab strip, find command, recent files,
// reading options, progress, caret position, the project, structure and
// find-in-files parts with their panels), which follow the active document window
// through ActiveDocument(); the commands come from a table (MainCommands), and a
// part reaches the window through TPartHost.
class TMainForm : public QMainWindow, public TPartHost {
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

    QAction* Command(TCommandId id) const override { return m_commands[static_cast<std::size_t>(id)]; }
    QAction* EditCopy2() const { return Command(TCommandId::EditCopy2); }
    QAction* EditSelectAll1() const { return Command(TCommandId::EditSelectAll1); }
    QAction* WindowCascade2() const { return Command(TCommandId::WindowCascade2); }
    QAction* WindowTileHorizontal2() const { return Command(TCommandId::WindowTileHorizontal2); }
    QAction* WindowTileVertical2() const { return Command(TCommandId::WindowTileVertical2); }
    QAction* WindowMinimizeAll2() const { return Command(TCommandId::WindowMinimizeAll2); }
    QAction* WindowCloseAll() const { return Command(TCommandId::WindowCloseAll); }
    QAction* FileOpen2() const { return Command(TCommandId::FileOpen2); }
    QAction* FileExit2() const { return Command(TCommandId::FileExit2); }
    QAction* FileClose() const { return Command(TCommandId::FileClose); }
    QAction* FileReload() const { return Command(TCommandId::FileReload); }
    QAction* FileCancelLoad() const { return Command(TCommandId::FileCancelLoad); }
    QAction* HelpAbout() const { return Command(TCommandId::HelpAbout); }
    QAction* EditFind() const { return Command(TCommandId::EditFind); }
    QAction* EditFindNext() const { return Command(TCommandId::EditFindNext); }
    QAction* EditFindPrevious() const { return Command(TCommandId::EditFindPrevious); }
    QAction* EditGotoLine() const { return Command(TCommandId::EditGotoLine); }
    QAction* ViewWordWrap() const { return Command(TCommandId::ViewWordWrap); }
    QAction* ViewSaveFormPos() const { return Command(TCommandId::ViewSaveFormPos); }
    QAction* ViewEveryFormKind() const { return Command(TCommandId::ViewEveryFormKind); }
    QAction* FileOpenFolder() const { return Command(TCommandId::FileOpenFolder); }
    QAction* ViewFormPartner() const { return Command(TCommandId::ViewFormPartner); }
    QAction* ViewFormPreview() const { return Command(TCommandId::ViewFormPreview); }
    QAction* GotoDeclaration() const { return Command(TCommandId::GotoDeclaration); }
    QAction* GotoDeclarationOrBody() const { return Command(TCommandId::GotoDeclarationOrBody); }
    QAction* GotoBack() const { return Command(TCommandId::GotoBack); }
    QAction* GotoForward() const { return Command(TCommandId::GotoForward); }
    QAction* SearchFindInFiles() const { return Command(TCommandId::SearchFindInFiles); }
    QAction* SearchNextResult() const { return Command(TCommandId::SearchNextResult); }
    QAction* SearchPreviousResult() const { return Command(TCommandId::SearchPreviousResult); }
    QMenu* FileRecentMenu() const;
    // The "Ansicht" menu, where the reading options and the panels add their entries.
    QMenu* ViewMenu() const { return m_viewMenu; }
    // The permanent field at the right of the status bar: where the caret of the active document stands.
    QLabel* PositionLabel() const;
    // The viewer's own settings; nullptr only when setting up the window failed.
    TViewerSettings* ViewerSettings() const { return m_viewerSettings.get(); }
    // The coding and zoom of every view, with their commands.
    TReadingOptions* ReadingOptions() const { return m_readingOptions; }
    TCodingMenu* CodingMenu() const { return m_codingMenu; }
    // Side panels: a part hands its dock widget to this to have it placed.
    TPanelDocks* PanelDocks() const override { return m_panelDocks; }
    QStatusBar* StatusBar() const override { return statusBar(); }
    QWidget* Window() override { return this; }
    // The parts, and for tests their panels: the opened folder or project ("Projekt"),
    // the active unit's declarations ("Struktur") with the jumps, the last search in
    // files ("Suchergebnisse") with its dialog (made on first use, then kept).
    TProjectPart* ProjectPart() const { return m_projectPart; }
    TStructurePart* StructurePart() const { return m_structurePart; }
    TFindInFilesPart* FindInFilesPart() const { return m_findInFilesPart; }
    TProjectPanel* ProjectPanel() const;
    TStructurePanel* StructurePanel() const;
    const TJumpHistory& JumpHistory() const;
    TSearchResultsPanel* SearchResultsPanel() const;
    TFindInFilesDialog* FindInFilesDialog() const;
    // The modeless find dialog, created with the window and kept for its lifetime.
    TFindDialog* FindDialog1() const { return m_findDialog1; }
    // Made on first use of "Gehe zu Zeile", then kept.
    TGotoLineDialog* GotoLineDialog() const { return m_gotoLineDialog; }
    // Replaces what a press of Find does, so tests can watch the beep and the message.
    // The last search, which F3 repeats, goes with the old command.
    void SetFindCommand(std::unique_ptr<TFindCommand> command);
    // Every action, in the order the window holds them.
    QList<QAction*> Actions() const;

    // The document windows in the order they were opened.
    QList<QMdiSubWindow*> MdiChildren() const override;
    int MdiChildCount() const;
    // The document window in front, or nullptr.
    TMDIChild* ActiveMdiChild() const;
    // Follows the window in front for the parts and status fields, which connect to it once.
    TActiveDocument* ActiveDocument() const override { return m_activeDocument; }

    // Opens each path in a new document window, in order; a folder, and a project
    // file that is no Pascal source (.lpi .lpk .dproj), opens in the project panel
    // instead. A plain file that cannot be opened keeps its window, which names the
    // failure, and raises the open error; the paths after it are not opened.
    void OpenDocuments(const QStringList& paths);
    // A path is decoded as NativePath does; one from Qt's open dialog may hold
    // U+FFFD where the file name has a byte that is no UTF-8.
    void OpenDocument(const QString& path);
    // Like OpenDocuments, but a file already open has its window brought to the front
    // instead of a second one: for the command line, the desktop, recent files and drops.
    // A file that cannot be opened raises nothing: its window names the failure, and the
    // paths after it still open.
    void ShowDocuments(const QStringList& paths);
    // A folder or any project file, .dpr and .lpr included, in the project panel.
    void OpenProject(const QString& path);
    // Brings the file's document window to the front, opening it when none shows it.
    void ShowDocument(const TFilePath& path) override;
    // Opens the file in a new document window.
    void OpenDocument(const TFilePath& path) override;
    // How windows opened from now on read large files, and how long the status
    // bar waits before it shows a load or scan under way.
    void SetLoadTuning(const TLoadTuning& tuning, int progressDelayMs);
    TScanProgress* ScanProgress() const { return m_scanProgress; }

public slots:
    // Refreshes the enabled state of the actions; runs when the active window, a
    // document view's selection or its focus changes, and when a window goes.
    void UpdateActions() override;

    void FileOpen2Execute();
    void FileCloseExecute();
    void FileExit2Execute();
    // Reads the active document again, keeping its place.
    void FileReloadExecute();
    // Esc: stops reading the file of the active window, which stays empty; when that
    // window is not loading, stops a search in files under way.
    void FileCancelLoadExecute();
    void EditFindExecute();
    void ViewWordWrapExecute();
    void ViewSaveFormPosExecute();
    void ViewEveryFormKindExecute();
    // Switches the active form document between its text and its picture.
    void ViewFormPreviewExecute();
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
    // F12: from a unit to its form and back; the status bar says when there is none.
    void ViewFormPartnerExecute();

protected:
    void FormCreate();
    void FormDestroy();
    // The update handlers of the two commands the reader watches most; UpdateActions runs all.
    void FileCloseUpdate();
    void EditFindUpdate();

private:
    // Opens .lfm, .xfm and .fmx files as forms from now on, or only .dfm, .nfm and .frm.
    void ReadEveryFormKind(bool every);
    // Where Viewer.ini keeps that choice.
    static constexpr std::string_view kFormsSection = "Formulare";
    static constexpr std::string_view kEveryKindKey = "AlleArten";
    // The share of the screen, in percent, the window starts with when it has no remembered
    // place; none (0) keeps its designed size.
    static constexpr std::string_view kWindowSection = "Fenster";
    static constexpr std::string_view kStartSizeKey = "StartGroesse";
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    // A toolbar button's hint leaves the status bar with the pointer, also when the button turns off under it.
    void WatchHints();
    void UpdateCommand(TCommandId id) override;
    // The window's own reaction to another document window coming to the front (or none);
    // the parts and status fields follow it through ActiveDocument().
    void ActiveChildChanged();
    // Connects what a new document window reports to the window's parts.
    void WatchChild(TMDIChild* child);
    // One path of ShowDocuments: a project in the panel, an open file's window to the front, else a new window.
    void ShowDocumentOrProject(const TFilePath& path);
    // The document window that shows the file at path, or nullptr.
    QMdiSubWindow* WindowShowing(const TFilePath& path) const;
    // Opens a new window on the file; a failure to read it is returned, and shown in the window.
    std::exception_ptr OpenWindow(const TFilePath& path);
    // "Quellora - NAME" for the active document, plain "Quellora" without one.
    void UpdateTitle();
    // The document window whose view has the keyboard focus, which copy and select all work on.
    TMDIChild* FocusedChild() const;
    // Runs a find in the active view and moves the dialog off the match.
    void ShowFindResult(bool found);
    void FindAgain(bool down);
    void ApplyReadingOptions();
    void ShowActiveCoding();
    // Ansicht → Kodierung: a choice for the active window and its file, or for every window.
    void ChooseCoding(TCodingChoice choice);
    void CodingForAll();
    // The choice for one window and its file, which then has a coding of its own.
    void ChooseCodingFor(TMDIChild* child, TCodingChoice choice);
    // The default from now on, and every window's choice, the files' own ones forgotten.
    void GiveEveryWindow(TCodingChoice choice);
    void LoadFinished(TMDIChild* child);
    // A document cut off at the last line that can be counted is noted in the status bar.
    void ShowTruncated();

    // The settings file's side of remembering the position.
    bool LoadStoredPosition();
    void SaveStoredPosition();
    void DeleteStoredSettings();

    QMdiArea* m_mdiArea = nullptr;
    TNewWindowPlace* m_newWindowPlace = nullptr;
    TActiveDocument* m_activeDocument = nullptr;
    TMdiTabs* m_mdiTabs = nullptr;
    QToolBar* m_actionToolBar1 = nullptr;
    QMenu* m_viewMenu = nullptr;
    // Where the focus was when a menu opened by Alt and a letter took it to the menu bar.
    QPointer<QWidget> m_focusBeforeMenu;
    QMetaObject::Connection m_focusWatch;
    std::array<QAction*, static_cast<std::size_t>(TCommandId::Count)> m_commands{};
    TOpenDialog* m_openDialog = nullptr;
    TFindDialog* m_findDialog1 = nullptr;
    std::unique_ptr<TFindCommand> m_findCommand;
    TScanProgress* m_scanProgress = nullptr;
    TGotoLineDialog* m_gotoLineDialog = nullptr;
    std::unique_ptr<TViewerSettings> m_viewerSettings;
    TRecentFilesMenu* m_recentFiles = nullptr;
    TCaretPositionField* m_positionField = nullptr;
    TReadingOptions* m_readingOptions = nullptr;
    TCodingMenu* m_codingMenu = nullptr;
    TPanelDocks* m_panelDocks = nullptr;
    TProjectPart* m_projectPart = nullptr;
    TStructurePart* m_structurePart = nullptr;
    TFindInFilesPart* m_findInFilesPart = nullptr;
    // F12 opens a unit's form in the face the reader last chose with Alt+F12.
    bool m_formPictureLastUsed = false;
    std::unique_ptr<TLoadTuning> m_loadTuning;

    bool m_wrapLines = true;
    bool m_saveFormPos = false;
    std::unique_ptr<TPersistentFormPos> m_persistentFormPos;
};
