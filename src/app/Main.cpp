// The main window: builds its commands and parts, opens documents and follows the active one.
#include "app/Main.h"

#include "app/ActiveDocument.h"
#include "app/Application.h"
#include "app/CaretPositionField.h"
#include "app/CodingMenu.h"
#include "app/FileDrop.h"
#include "app/FindCommand.h"
#include "app/FindInFilesPart.h"
#include "app/FindDialog.h"
#include "app/MainCommands.h"
#include "app/NewWindowPlace.h"
#include "app/PanelDocks.h"
#include "app/ProjectPanel.h"
#include "app/ProjectPart.h"
#include "app/ReadingOptions.h"
#include "app/RecentFilesMenu.h"
#include "app/ScanProgress.h"
#include "app/SearchResultsPanel.h"
#include "app/StatusHintCleaner.h"
#include "platform/FileIdentity.h"
#include "app/StructurePart.h"
#include "code/JumpHistory.h"
#include "shell/ChildWin.h"
#include "shell/LoadTuning.h"
#include "shell/FilePath.h"
#include "shell/TMdiTabs_class.h"
#include "shell/TPersistentFormPos_class.h"
#include "shell/ViewerSettings.h"
#include "app/WindowListMenu.h"
#include "view/TextView.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

// A menu entry with a caption of its own for an action: it shows the action's
// state and shortcut and runs the action when chosen.
QAction* AddMenuEntry(QMenu* menu, QAction* action, const QString& caption)
{
    // The menu is the entry's parent because adding an action to a menu does not hand over
    // ownership; without the parent nothing would free it.
    auto* entry = new QAction(caption, menu);
    // The action itself owns the shortcut in the window; the entry only shows it.
    entry->setShortcutContext(Qt::WidgetShortcut);
    // Copies everything but the text, so the entry keeps its own caption while its state follows
    // the action. It runs once now and again on each change.
    const auto mirror = [entry, action] {
        entry->setEnabled(action->isEnabled());
        entry->setVisible(action->isVisible());
        entry->setCheckable(action->isCheckable());
        entry->setChecked(action->isChecked());
        entry->setIcon(action->icon());
        entry->setShortcut(action->shortcut());
        entry->setStatusTip(action->statusTip());
    };
    mirror();
    QObject::connect(action, &QAction::changed, entry, mirror);
    QObject::connect(action, &QAction::toggled, entry, mirror);
    // Choosing a checkable entry first flips the entry's own mark. The action then flips too, and
    // its change signal runs mirror again, so both end up with the same state.
    QObject::connect(entry, &QAction::triggered, action, [action] { action->trigger(); });
    menu->addAction(entry);
    return entry;
}

} // namespace

// The order of the steps matters. The active document tracker needs the MDI area, the menus need
// the actions, the reading options and the coding menu, the status bar needs the tracker and the
// coding menu, and FormCreate needs them all.
TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), m_loadTuning(std::make_unique<TLoadTuning>())
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quellora"));
    QFont smallFont = font();
    smallFont.setPointSize(8);
    setFont(smallFont);

    // Made without a parent; adding it to the layout below gives it to the client widget, which
    // the main window owns in turn.
    m_mdiArea = new QMdiArea;
    m_mdiArea->setBackground(QGuiApplication::palette().color(QPalette::Dark));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Closing the active window and Ctrl+Tab go back to the window active before it.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_newWindowPlace = new TNewWindowPlace(m_mdiArea);
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_mdiArea);
    setCentralWidget(client);
    m_activeDocument = new TActiveDocument(m_mdiArea, this);

    m_findDialog1 = new TFindDialog(this);
    m_findCommand = std::make_unique<TFindCommand>(this);
    connect(m_findDialog1, &TFindDialog::Find, this, Guarded(this, &TMainForm::FindDialog1Find));

    // Must come before the menus and the toolbar, which only place the actions made here.
    CreateActions();
    m_readingOptions = new TReadingOptions(this);
    connect(m_readingOptions, &TReadingOptions::Changed, this, &TMainForm::ApplyReadingOptions);
    m_codingMenu = new TCodingMenu(this);
    // Connected before CreateMenus connects the results panel to the same signal. Qt calls slots
    // in the order of their connection, so the choice is handled here before the panel shows its
    // codings again.
    connect(m_codingMenu, &TCodingMenu::Chosen, this,
            [this](TCodingChoice choice) { RunGuarded([this, choice] { ChooseCoding(choice); }); });
    connect(m_codingMenu, &TCodingMenu::ChosenForAll, this, Guarded(this, &TMainForm::CodingForAll));
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    WatchHints();

    // A starting place and size. FormCreate may replace both with the stored ones, or centre the
    // window.
    move(194, 111);
    resize(730, 453);

    // Connected only now, since the handler updates the commands, the title and the status bar,
    // which have to exist by then.
    connect(m_activeDocument, &TActiveDocument::Changed, this, &TMainForm::ActiveChildChanged);

    // A failure while the window is being set up is reported, and the window stays.
    try {
        FormCreate();
    } catch (...) {
        TApplication::HandleException();
    }
    // Files dropped from a file manager open like files from the dialog.
    QList<QWidget*> dropTargets{this, m_mdiArea->viewport()};
    // The tab bar is made in FormCreate, so it can still be missing if that failed early.
    if (m_mdiTabs != nullptr) {
        dropTargets.append(m_mdiTabs);
    }
    new TFileDropTarget(this, dropTargets,
                        [this](const QStringList& paths) { RunGuarded([this, &paths] { ShowDocuments(paths); }); });
    // Gives each command its first state, now that the parts it is asked from exist.
    UpdateActions();
}

TMainForm::~TMainForm()
{
    // The widgets going below still move the focus; this object is gone by then.
    disconnect(m_focusWatch);
    // The document windows go while the actions, the status bar and the parts still exist, because
    // closing them sends signals whose handlers use these. MdiChildren returns a list of its own,
    // so deleting windows does not disturb the loop.
    for (QMdiSubWindow* window : MdiChildren()) {
        delete window;
    }
    // An exception that left a destructor would end the program, so a failed save is reported here
    // instead.
    try {
        FormDestroy();
    } catch (...) {
        TApplication::HandleException();
    }
}

// Runs after the menus and bars are built. The settings object has to be made before the lines
// that hand it on, and the stored position is tried first because its result decides whether the
// window is centred at the end.
void TMainForm::FormCreate()
{
    m_mdiTabs = new TMdiTabs(this);
    m_mdiTabs->SetColor(QGuiApplication::palette().color(QPalette::Button));
    // Under the toolbar, above the frame's client area.
    static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(0, m_mdiTabs);
    connect(m_mdiTabs, &TMdiTabs::EmptyAreaDoubleClicked, this, Guarded(this, &TMainForm::FileOpen2Execute));

    m_wrapLines = true;
    // Cleared first so that it stays false if loading throws; FormDestroy then does not write a
    // position over the stored one.
    m_saveFormPos = false;
    m_saveFormPos = LoadStoredPosition();
    m_viewerSettings = std::make_unique<TViewerSettings>(TViewerSettings::DefaultFileName());
    m_recentFiles->SetSettings(m_viewerSettings.get());
    m_readingOptions->Restore(*m_viewerSettings);
    m_codingMenu->Restore(*m_viewerSettings);
    ReadEveryFormKind(m_viewerSettings->ReadInteger(kFormsSection, kEveryKindKey, 0) != 0);
    m_panelDocks->Restore(m_viewerSettings.get());
    m_projectPart->SetSettings(m_viewerSettings.get());
    m_structurePart->SetSettings(m_viewerSettings.get());
    m_findInFilesPart->SetSettings(m_viewerSettings.get());
    m_projectPart->DockIfOpen();
    // Setting the mark from code emits toggled but not triggered, so the command's handler does
    // not run here.
    ViewSaveFormPos()->setChecked(m_saveFormPos);
    if (!m_saveFormPos) {
        // Without a remembered place the window is centred at its designed size, or, when the
        // reader asked for it ([Fenster] StartGroesse, in percent), at that share of the
        // screen's free part.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Values outside 0 to 100 are pulled to the nearer end. 0, also the default, keeps the
            // designed size and centres on the whole screen, while 1 to 100 use the part that
            // taskbars leave free.
            const int percent = std::clamp(m_viewerSettings->ReadInteger(kWindowSection, kStartSizeKey, 0), 0, 100);
            QRect bounds = screen->geometry();
            if (percent > 0) {
                bounds = screen->availableGeometry();
                // With 1920 x 1040 free, 50 percent gives 960 x 520. 10 percent would give 192 x
                // 104, which is raised to the smallest size of 320 x 240.
                resize(std::max(bounds.width() * percent / 100, 320), std::max(bounds.height() * percent / 100, 240));
            }
            // Uses the size just set. A 960 x 520 window on a free area of 1920 x 1040 that starts
            // at 0,0 has its centre at 959,519 and so goes to 479,259.
            move(bounds.center() - QPoint(width() / 2, height() / 2));
        }
    }
}

// The panel layout is saved each time, the window's place only while the reader wants it
// remembered.
void TMainForm::FormDestroy()
{
    m_panelDocks->Save();
    if (m_saveFormPos) {
        SaveStoredPosition();
    }
}

// The result becomes m_saveFormPos: true keeps the loaded place and saves it again at the end,
// false lets FormCreate centre the window.
bool TMainForm::LoadStoredPosition()
{
    // The path is built from the application's name, which main() sets first.
    m_persistentFormPos = std::make_unique<TPersistentFormPos>(this);
    return m_persistentFormPos->LoadPosition();
}

void TMainForm::SaveStoredPosition()
{
    // Empty when LoadStoredPosition never ran or failed while making the object; there is nothing
    // to save through then.
    if (m_persistentFormPos) {
        m_persistentFormPos->SavePosition();
    }
}

void TMainForm::DeleteStoredSettings()
{
    if (m_persistentFormPos) {
        m_persistentFormPos->DeleteSettings();
    }
}

// Makes one action for each entry of the command table and files it under its id, so the ids must
// be valid indexes into m_commands. A new command needs an entry in the table to get its action
// here.
void TMainForm::CreateActions()
{
    for (const TCommandSpec& spec : MainCommands()) {
        QAction* action = CreateCommandAction(spec, this);
        // Commands without a handler belong to a part, which connects the action itself, as the
        // find-in-files part does for its three commands.
        if (spec.handler != nullptr) {
            connect(action, &QAction::triggered, this, Guarded(this, spec.handler));
        }
        m_commands[static_cast<std::size_t>(spec.id)] = action;
    }
    // These marks show the members' values at this moment; FormCreate sets the one for the window
    // position again once the stored position has been tried.
    ViewWordWrap()->setChecked(m_wrapLines);
    ViewSaveFormPos()->setChecked(m_saveFormPos);
}

void TMainForm::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setFixedHeight(24);

    QMenu* file = bar->addMenu(QStringLiteral("&Datei"));
    file->addActions({FileOpen2(), FileClose(), FileExit2()});
    file->addSeparator();
    file->addAction(FileOpenFolder());
    file->addAction(FileReload());
    m_recentFiles = new TRecentFilesMenu(file);
    // Goes the same way as a dropped file, so a file that is already open is brought to the front
    // instead of opened twice.
    connect(m_recentFiles, &TRecentFilesMenu::OpenRequested, this,
            [this](const TFilePath& path) { RunGuarded([this, &path] { ShowDocumentOrProject(path); }); });
    file->addAction(FileCancelLoad());

    QMenu* edit = bar->addMenu(QStringLiteral("&Bearbeiten"));
    edit->addActions({EditCopy2(), EditSelectAll1()});
    // The action keeps its own caption for its other places, such as the toolbar; only this menu
    // shows the different text.
    AddMenuEntry(edit, EditFind(), QStringLiteral("&Suchen..."));
    edit->addSeparator();
    edit->addActions({EditFindNext(), EditFindPrevious(), EditGotoLine()});

    QMenu* search = bar->addMenu(QStringLiteral("&Suchen"));
    search->addActions({SearchFindInFiles(), SearchNextResult(), SearchPreviousResult()});

    m_viewMenu = bar->addMenu(QStringLiteral("&Ansicht"));
    AddMenuEntry(m_viewMenu, ViewWordWrap(), QStringLiteral("&Zeilenumbruch"));
    m_viewMenu->addAction(ViewSaveFormPos());
    m_viewMenu->addSeparator();
    m_codingMenu->AddTo(m_viewMenu);
    m_readingOptions->AddToMenu(m_viewMenu);
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(ViewFormPreview());
    m_viewMenu->addAction(ViewFormPartner());
    m_viewMenu->addAction(ViewEveryFormKind());
    m_viewMenu->addActions({GotoDeclaration(), GotoDeclarationOrBody(), GotoBack(), GotoForward()});
    // Made before the parts, which dock their panels through it. It also takes the view menu, so
    // the menu has to exist already.
    m_panelDocks = new TPanelDocks(this, m_viewMenu);
    // Notes which widget had the focus when the menu bar took it, for FocusedChild to use. The
    // connection is kept so that the destructor can end it before the widgets go.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == menuBar()) {
            m_focusBeforeMenu = old;
        }
    });
    // Comes first of the three parts, since the other two are given its panel. The find-in-files
    // part keeps references to that panel and to the coding menu, so both have to outlive its use
    // of them.
    m_projectPart = new TProjectPart(*this, this);
    m_structurePart = new TStructurePart(*this, *m_projectPart->Panel(), this);
    m_findInFilesPart = new TFindInFilesPart(*this, *m_projectPart->Panel(), *m_codingMenu, this);
    // After the window's own handlers: the list follows the choice they remembered.
    connect(m_codingMenu, &TCodingMenu::Chosen, SearchResultsPanel(), &TSearchResultsPanel::ShowCodingsAgain);
    connect(m_codingMenu, &TCodingMenu::ChosenForAll, SearchResultsPanel(), &TSearchResultsPanel::ShowCodingsAgain);

    QMenu* window = bar->addMenu(QStringLiteral("&Fenster"));
    window->addActions({WindowCascade2(), WindowTileHorizontal2(), WindowTileVertical2(), WindowMinimizeAll2()});
    window->addSeparator();
    window->addAction(WindowCloseAll());
    new TWindowListMenu(window, m_mdiArea);

    QMenu* help = bar->addMenu(QStringLiteral("&Hilfe"));
    AddMenuEntry(help, HelpAbout(), QStringLiteral("&Info..."));
}

void TMainForm::CreateToolBar()
{
    m_actionToolBar1 = addToolBar(QStringLiteral("ActionToolBar1"));
    m_actionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    m_actionToolBar1->setMovable(false);
    m_actionToolBar1->setFloatable(false);
    m_actionToolBar1->setIconSize(QSize(16, 16));
    m_actionToolBar1->setFixedHeight(26);
    m_actionToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Without this, a right click would bring up the main window's own menu, in which the toolbar
    // can be hidden.
    m_actionToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    // The toolbar holds the actions themselves, so its buttons follow enabling and check marks
    // without the mirroring that AddMenuEntry needs.
    m_actionToolBar1->addAction(FileOpen2());
    m_actionToolBar1->addSeparator();
    m_actionToolBar1->addActions({EditCopy2(), EditFind()});
    m_actionToolBar1->addSeparator();
    m_actionToolBar1->addActions({WindowCascade2(), WindowTileHorizontal2(), WindowTileVertical2()});
    m_actionToolBar1->addSeparator();
    m_actionToolBar1->addAction(HelpAbout());
}

void TMainForm::CreateStatusBar()
{
    // One simple panel: the long part of whatever hint is current.
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->setSizeGripEnabled(true);
    statusBar()->setFixedHeight(19);
    // Shown only while a large document's range scan runs for a while.
    m_scanProgress = new TScanProgress(statusBar());
    // Permanent widgets sit at the right end and stay visible while showMessage puts a text in the
    // bar; ordinary ones would be covered by it.
    statusBar()->addPermanentWidget(m_scanProgress);
    m_scanProgress->Follow(*m_activeDocument);
    m_positionField = new TCaretPositionField(statusBar());
    statusBar()->addPermanentWidget(m_positionField);
    m_positionField->Follow(*m_activeDocument);
    m_codingMenu->AddStatusField(statusBar());
    m_codingMenu->Follow(*m_activeDocument);
}

void TMainForm::WatchHints()
{
    auto* cleaner = new TStatusHintCleaner(statusBar(), this);
    // The buttons exist only after CreateToolBar has added the actions. One added later would not
    // be watched.
    for (QAction* action : m_actionToolBar1->actions()) {
        cleaner->Watch(m_actionToolBar1->widgetForAction(action));
    }
}

QMenu* TMainForm::FileRecentMenu() const { return m_recentFiles->Menu(); }

QLabel* TMainForm::PositionLabel() const { return m_positionField; }

TProjectPanel* TMainForm::ProjectPanel() const { return m_projectPart->Panel(); }

TStructurePanel* TMainForm::StructurePanel() const { return m_structurePart->Panel(); }

const TJumpHistory& TMainForm::JumpHistory() const { return m_structurePart->JumpHistory(); }

TSearchResultsPanel* TMainForm::SearchResultsPanel() const { return m_findInFilesPart->Panel(); }

TFindInFilesDialog* TMainForm::FindInFilesDialog() const { return m_findInFilesPart->Dialog(); }

// In the order of the command ids, because m_commands is indexed by them.
QList<QAction*> TMainForm::Actions() const { return {m_commands.begin(), m_commands.end()}; }

// Creation order keeps the result independent of which window was used last. The list is a copy,
// so callers may close windows while they go through it.
QList<QMdiSubWindow*> TMainForm::MdiChildren() const { return m_mdiArea->subWindowList(QMdiArea::CreationOrder); }

int TMainForm::MdiChildCount() const { return static_cast<int>(m_mdiArea->subWindowList().size()); }

// The current window, unlike the active one, remains known while the program is in the background.
// The result is null when no window is open or the current one is not a document window.
TMDIChild* TMainForm::ActiveMdiChild() const { return qobject_cast<TMDIChild*>(m_mdiArea->currentSubWindow()); }

// Finds the document whose view has the focus, which can differ from ActiveMdiChild: with the
// focus in a panel there is still an active document, but no focused one.
TMDIChild* TMainForm::FocusedChild() const
{
    // The window's focus widget stays put while a menu is open or the frame is
    // inactive, so the commands still know their target then; a menu opened from the
    // keyboard takes the focus to the menu bar, which hands it back when it closes.
    QWidget* focus = focusWidget();
    // Only the menu bar is replaced by the remembered widget. Any other focus widget is taken as
    // it is, so an old memory does no harm once the focus has moved on.
    if (focus == menuBar() && m_focusBeforeMenu != nullptr) {
        focus = m_focusBeforeMenu;
    }
    return TMDIChild::WithFocusedView(focus, this);
}

// Runs whenever the active document changes. The notice about a cut-off file is shown again here,
// as it belongs to the window now in front.
void TMainForm::ActiveChildChanged()
{
    UpdateActions();
    UpdateTitle();
    ShowTruncated();
}


// Looks up the command's rule in the table, works out whether it holds now and sets the action at
// the end. Some rules also set the text or the check mark on the way.
void TMainForm::UpdateCommand(TCommandId id)
{
    bool enabled = true;
    switch (MainCommand(id).enabled) {
    case TCommandEnabled::ceAlways:
        break;
    case TCommandEnabled::ceAnyWindow:
        enabled = MdiChildCount() > 0;
        break;
    case TCommandEnabled::ceStoppable: {
        const TMDIChild* active = ActiveMdiChild();
        const bool loading = active != nullptr && active->Loading();
        // The part is null until CreateMenus has made it, and its constructor already connects
        // signals that lead here, so the pointer is checked first.
        const bool searching = m_findInFilesPart != nullptr && SearchResultsPanel()->Running();
        enabled = loading || searching;
        // The entry says what Esc would stop.
        const bool stopsSearch = searching && !loading;
        const TCommandSpec& spec = MainCommand(id);
        const QString hint = QString::fromUtf8(spec.hint);
        QAction* action = Command(id);
        // Loading comes first: with a load and a search both running, the entry keeps its normal
        // caption, and only a search running alone changes it. The table's text is put back each
        // time, so the entry recovers once the search ends.
        action->setText(stopsSearch ? QStringLiteral("Suche &abbrechen") : QString::fromUtf8(spec.caption));
        action->setStatusTip(stopsSearch ? QStringLiteral("Hält die laufende Suche in Dateien an")
                                         : hint.mid(hint.indexOf(u'|') + 1));
        break;
    }
    case TCommandEnabled::ceFocusedView:
        enabled = FocusedChild() != nullptr;
        break;
    case TCommandEnabled::ceSearchResults:
        enabled = m_findInFilesPart != nullptr && SearchResultsPanel()->HasMatches();
        break;
    case TCommandEnabled::ceFocusedSelection: {
        const TMDIChild* focused = FocusedChild();
        // Needs the focus as well as a selection, so text selected in a document does not enable
        // the command while a panel has the focus.
        enabled = focused != nullptr && focused->Editor()->SelAvail();
        break;
    }
    case TCommandEnabled::ceActiveForm: {
        const TMDIChild* active = ActiveMdiChild();
        // Without a form picture the command is disabled and its mark is cleared too, so no mark
        // remains from the window that was active before.
        enabled = active != nullptr && active->HasFormPicture();
        // The check mark tells which face the active window shows.
        Command(id)->setChecked(enabled && active->FormPreviewShown());
        break;
    }
    case TCommandEnabled::ceJumpBack:
        // The same check as for the search: the history lives in a part that does not exist until
        // the menus are built.
        enabled = m_structurePart != nullptr && JumpHistory().CanGoBack();
        break;
    case TCommandEnabled::ceJumpForward:
        enabled = m_structurePart != nullptr && JumpHistory().CanGoForward();
        break;
    }
    Command(id)->setEnabled(enabled);
}

void TMainForm::UpdateActions()
{
    // Goes through the whole table, so callers need not know which commands their change affects.
    for (const TCommandSpec& spec : MainCommands()) {
        UpdateCommand(spec.id);
    }
}

void TMainForm::FileCloseUpdate() { UpdateCommand(TCommandId::FileClose); }

void TMainForm::EditFindUpdate() { UpdateCommand(TCommandId::EditFind); }

void TMainForm::UpdateTitle()
{
    const TMDIChild* child = ActiveMdiChild();
    const QString name = child != nullptr ? child->TabName() : QString();
    // A window gets its tab name only after it is shown, so an empty name is normal for a moment
    // and gives the plain program title.
    setWindowTitle(name.isEmpty() ? QStringLiteral("Quellora") : QStringLiteral("Quellora - ") + name);
}

// Opens a new window for each document without looking for one that already shows it. A document
// that fails to load throws, and the paths after it are not opened.
void TMainForm::OpenDocuments(const QStringList& paths)
{
    for (const QString& entered : paths) {
        const TFilePath path = TFilePath::Entered(entered);
        if (TProjectPanel::OpensAsProject(path)) {
            m_projectPart->OpenProject(path);
        } else {
            OpenDocument(path);
        }
    }
}

// Unlike OpenDocuments, this reuses windows already showing a file and goes on after one that
// cannot be read.
void TMainForm::ShowDocuments(const QStringList& paths)
{
    for (const QString& entered : paths) {
        ShowDocumentOrProject(TFilePath::Entered(entered));
    }
}

void TMainForm::ShowDocumentOrProject(const TFilePath& path)
{
    // Asked first, so a path that counts as a project goes to the project part and never to a
    // document window.
    if (TProjectPanel::OpensAsProject(path)) {
        m_projectPart->OpenProject(path);
    } else if (QMdiSubWindow* open = WindowShowing(path)) {
        m_mdiArea->setActiveSubWindow(open);
    } else {
        // A file that cannot be read says so in its window's notice line; the rest still open.
        OpenWindow(path);
    }
}

// Matches by comparing paths, not by file identity as WindowShowing does. When no window matches,
// a new one is opened, and a failed load throws to the caller.
void TMainForm::ShowDocument(const TFilePath& wanted)
{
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

void TMainForm::OpenProject(const QString& path) { m_projectPart->OpenProject(TFilePath::Entered(path)); }

QMdiSubWindow* TMainForm::WindowShowing(const TFilePath& path) const
{
    // The same file by device and inode, so a link or another spelling of the path finds it too.
    const std::optional<TFileIdentity> wanted = FileIdentityOf(path.Native());
    // Needed before the loop: two empty optionals compare equal, so a missing file would otherwise
    // match the window of another file that is gone.
    if (!wanted) {
        return nullptr;
    }
    for (QMdiSubWindow* window : MdiChildren()) {
        const auto* child = qobject_cast<TMDIChild*>(window);
        if (child != nullptr && FileIdentityOf(child->File().Native()) == wanted) {
            return window;
        }
    }
    return nullptr;
}

void TMainForm::OpenDocument(const QString& path) { OpenDocument(TFilePath::Entered(path)); }

void TMainForm::OpenDocument(const TFilePath& path)
{
    // The window stays open after a failure, with its setup finished; only then does the error go
    // on to the caller.
    if (const std::exception_ptr failure = OpenWindow(path)) {
        std::rethrow_exception(failure);
    }
}

// Opens and sets up a window and returns the load's error instead of throwing it, null on success.
// OpenDocument throws it again, while ShowDocumentOrProject drops it.
std::exception_ptr TMainForm::OpenWindow(const TFilePath& path)
{
    // Counted before the new window is added, so it is the new one's index from zero: with three
    // windows open it is 3.
    const int placeIndex = MdiChildCount();
    // A reader who works with maximised windows gets the new one maximised too.
    const QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    // Read before the new window is added, because showing that one makes it the active window.
    const bool maximised = active != nullptr && active->isMaximized();
    auto* child = new TMDIChild;
    // Takes ownership of the window, which was made without a parent.
    m_mdiArea->addSubWindow(child);
    m_newWindowPlace->Place(child, placeIndex);
    if (maximised) {
        child->showMaximized();
    } else {
        child->show();
    }
    child->setWindowTitle(path.Display());
    child->SetHint(path.Display());
    child->SetTabName(path.DisplayFileName());
    m_mdiTabs->AddMdiChild(child);
    // The window became active before it had its name.
    UpdateTitle();
    // Connected before the load starts, so that signals sent while loading are not missed.
    WatchChild(child);
    child->SetLoadTuning(*m_loadTuning);
    // The tuning and the coding are set before LoadDocument, so the first read already uses them.
    child->SetCodingChoice(m_codingMenu->ChoiceFor(path.Native()));
    // A detected coding is offered only if the reader has not chosen one for this file.
    child->OfferDetectedCoding(!m_codingMenu->ChosenFor(path.Native()));
    std::exception_ptr failure;
    try {
        child->LoadDocument(path);
    } catch (...) {
        // Held back so that the steps below also run for a window whose file failed to load.
        failure = std::current_exception();
    }
    child->Editor()->SetWordWrap(m_wrapLines);
    ShowTruncated();
    UpdateActions();
    // Only an exception from LoadDocument counts as a failure here. A file still being read in the
    // background is remembered at once.
    if (!failure) {
        m_recentFiles->Remember(path.Text());
    }
    m_readingOptions->Apply(*child);
    return failure;
}

void TMainForm::WatchChild(TMDIChild* child)
{
    // Action states follow each document view's selection and focus.
    connect(child, &TMDIChild::SelectionChanged, this, &TMainForm::UpdateActions);
    connect(child, &TMDIChild::FocusChanged, this, &TMainForm::UpdateActions);
    // Queued: the frame has dropped the window from its list by then.
    connect(child, &QObject::destroyed, this, &TMainForm::UpdateActions, Qt::QueuedConnection);
    // The captured pointer is valid whenever this runs, as the window itself sends the signal and
    // its connections end with it.
    connect(child, &TMDIChild::ReloadRequested, this, Guarded([child] { child->Reload(); }));
    connect(child, &TMDIChild::StatusText, statusBar(), [this](const QString& text) { statusBar()->showMessage(text); });
    connect(child, &TMDIChild::LoadFinished, this, [this, child] { LoadFinished(child); });
    // The window is passed along because the one that makes the offer need not be the active one.
    connect(child, &TMDIChild::CodingOffered, this, [this, child](TCodingChoice choice) {
        RunGuarded([this, child, choice] { ChooseCodingFor(child, choice); });
    });
    connect(child, &TMDIChild::AutomaticCodingRequested, this,
            Guarded([this] { GiveEveryWindow(TCodingChoice::Automatic()); }));
}

void TMainForm::ApplyReadingOptions()
{
    for (QMdiSubWindow* window : MdiChildren()) {
        if (auto* child = qobject_cast<TMDIChild*>(window)) {
            m_readingOptions->Apply(*child);
        }
    }
    // Afterwards the coding menu shows the active window's state again, which the loop may have
    // changed.
    ShowActiveCoding();
}

void TMainForm::ShowActiveCoding() { m_codingMenu->ShowActive(ActiveMdiChild()); }

// A document read in the background arrived (or did not): it takes the font size as a
// document loaded at once does. The status fields follow the active window by themselves.
void TMainForm::LoadFinished(TMDIChild* child)
{
    m_readingOptions->Apply(*child);
    // Looks at the active window, which may be another one than the child that finished, so a load
    // in the background does not put its notice over the current document.
    ShowTruncated();
    UpdateActions();
}

void TMainForm::ShowTruncated()
{
    const TMDIChild* child = ActiveMdiChild();
    if (child != nullptr && child->Lines().Truncated()) {
        // The default locale groups the digits; in German 1234567 appears as 1.234.567.
        statusBar()->showMessage(QStringLiteral("Die Datei hat mehr Zeilen, als sich zählen lassen; gezeigt werden die ersten %1")
                                     .arg(QLocale().toString(child->LineCount())));
    }
}

void TMainForm::SetLoadTuning(const TLoadTuning& tuning, int progressDelayMs)
{
    // Which names open as forms stays the reader's choice.
    const TFormNames formNames = m_loadTuning->formNames;
    *m_loadTuning = tuning;
    // Put back after the whole structure was overwritten; without this the caller's form names
    // would replace the reader's.
    m_loadTuning->formNames = formNames;
    m_scanProgress->SetDelay(progressDelayMs);
}
