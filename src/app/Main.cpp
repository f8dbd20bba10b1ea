// The main window: the frame of the document windows, with the program's commands.
#include "app/Main.h"

#include "app/Application.h"
#include "app/FindCommand.h"
#include "app/FileDrop.h"
#include "app/FindDialog.h"
#include "app/GotoLineDialog.h"
#include "app/ImageList.h"
#include "app/OpenDialog.h"
#include "app/ScanProgress.h"
#include "app/StatusHintCleaner.h"
#include "app/ReadingOptions.h"
#include "app/WindowArrangement.h"
#include "shell/About.h"
#include "shell/ChildWin.h"
#include "shell/NativePath.h"
#include "shell/TMdiTabs_class.h"
#include "shell/TPersistentFormPos_class.h"
#include "shell/ViewerSettings.h"
#include "view/TextView.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace {

// Where the coding and the font size of every view are kept in the viewer's settings.
constexpr std::string_view kReadingSection = "Ansicht";
constexpr std::string_view kCodingKey = "Kodierung";
constexpr std::string_view kFontSizeKey = "Schriftgrad";

// A menu entry with a caption of its own for an action: it shows the action's
// state and shortcut and runs the action when chosen.
QAction* AddMenuEntry(QMenu* menu, QAction* action, const QString& caption)
{
    auto* entry = new QAction(caption, menu);
    // The action itself owns the shortcut in the window; the entry only shows it.
    entry->setShortcutContext(Qt::WidgetShortcut);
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
    QObject::connect(entry, &QAction::triggered, action, [action] { action->trigger(); });
    menu->addAction(entry);
    return entry;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quellora"));
    QFont smallFont = font();
    smallFont.setPointSize(8);
    setFont(smallFont);

    m_mdiArea = new QMdiArea;
    m_mdiArea->setBackground(QGuiApplication::palette().color(QPalette::Dark));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Closing the active window and Ctrl+Tab go back to the window active before it.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_mdiArea);
    setCentralWidget(client);

    m_findDialog1 = new TFindDialog(this);
    m_findCommand = std::make_unique<TFindCommand>(this);
    connect(m_findDialog1, &TFindDialog::Find, this, Guarded(this, &TMainForm::FindDialog1Find));

    CreateActions();
    m_readingOptions = new TReadingOptions(this);
    connect(m_readingOptions, &TReadingOptions::Changed, this, &TMainForm::ApplyReadingOptions);
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    WatchHints();

    move(194, 111);
    resize(730, 453);

    // Action states follow what they depend on: the active window here, and each
    // document view's selection and focus (connected when the window opens).
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::UpdateActions);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::ShowChangedOnDisk);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::UpdatePosition);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::UpdateTitle);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::ShowActiveCoding);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::ShowActiveProgress);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::ShowTruncated);

    // A failure while the window is being set up is reported, and the window stays.
    try {
        FormCreate();
    } catch (...) {
        TApplication::HandleException();
    }
    // Files dropped from a file manager open like files from the dialog.
    QList<QWidget*> dropTargets{this, m_mdiArea->viewport()};
    if (m_mdiTabs != nullptr) {
        dropTargets.append(m_mdiTabs);
    }
    new TFileDropTarget(this, dropTargets,
                        [this](const QStringList& paths) { RunGuarded([this, &paths] { OpenDocuments(paths); }); });
    UpdateActions();
}

TMainForm::~TMainForm()
{
    for (QMdiSubWindow* window : MdiChildren()) {
        delete window;
    }
    try {
        FormDestroy();
    } catch (...) {
        TApplication::HandleException();
    }
}

void TMainForm::FormCreate()
{
    m_mdiTabs = new TMdiTabs(this);
    m_mdiTabs->SetColor(QGuiApplication::palette().color(QPalette::Button));
    // Under the toolbar, above the frame's client area.
    static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(0, m_mdiTabs);
    connect(m_mdiTabs, &TMdiTabs::EmptyAreaDoubleClicked, this, Guarded(this, &TMainForm::FileOpen2Execute));

    m_wrapLines = true;
    m_saveFormPos = false;
    m_saveFormPos = LoadStoredPosition();
    m_viewerSettings = std::make_unique<TViewerSettings>(TViewerSettings::DefaultFileName());
    RestoreReadingOptions();
    m_viewSaveFormPos->setChecked(m_saveFormPos);
    if (!m_saveFormPos) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect bounds = screen->geometry();
            move(bounds.center() - QPoint(width() / 2, height() / 2));
        }
    }
}

void TMainForm::FormDestroy()
{
    if (m_saveFormPos) {
        SaveStoredPosition();
    }
}

bool TMainForm::LoadStoredPosition()
{
    // The path is built from the application's name, which main() sets first.
    m_persistentFormPos = std::make_unique<TPersistentFormPos>(this);
    return m_persistentFormPos->LoadPosition();
}

void TMainForm::SaveStoredPosition()
{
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

void TMainForm::CreateActions()
{
    const auto create = [this](const char* category, const QString& caption, QKeyCombination shortcut, int image,
                               const QString& hint) {
        auto* action = new QAction(caption, this);
        action->setProperty("category", QString::fromUtf8(category));
        if (shortcut.key() != Qt::Key_unknown) {
            action->setShortcut(QKeySequence(shortcut));
        }
        if (image >= 0) {
            action->setIcon(ImageListIcon(image));
        }
        // "Short|long": the short part is the tooltip, the long one goes to the status bar.
        if (!hint.isEmpty()) {
            const qsizetype bar = hint.indexOf(u'|');
            action->setToolTip(bar < 0 ? hint : hint.left(bar));
            action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
        }
        addAction(action);
        return action;
    };
    const QKeyCombination none(Qt::Key_unknown);

    m_editCopy2 = create("Bearbeiten", QStringLiteral("&Kopieren"), Qt::CTRL | Qt::Key_C, 1,
                         QStringLiteral("Kopieren|Markiertes Objekt in die Zwischenablage kopieren"));
    m_editSelectAll1 = create("Bearbeiten", QStringLiteral("Alles &markieren"), Qt::CTRL | Qt::Key_A, -1,
                              QStringLiteral("Alles markieren|Markiert das gesamte Dokument"));
    m_windowCascade2 = create("Fenster", QStringLiteral("Ü&berlappend"), none, 5, QStringLiteral("Überlappend"));
    m_windowTileHorizontal2 = create("Fenster", QStringLiteral("Hori&zontal anordnen"), none, 9,
                                     QStringLiteral("Horizontal anordnen"));
    m_windowTileVertical2 = create("Fenster", QStringLiteral("&Vertikal anordnen"), none, 6,
                                   QStringLiteral("Vertikal anordnen"));
    m_windowMinimizeAll2 = create("Fenster", QStringLiteral("&Alle verkleinern"), none, -1,
                                  QStringLiteral("Alle verkleinern"));
    m_windowCloseAll = create("Fenster", QStringLiteral("Alle &schließen"), Qt::CTRL | Qt::SHIFT | Qt::Key_W, -1,
                              QStringLiteral("Alle schließen|Schließt alle Dokumentfenster"));
    m_fileOpen2 = create("Datei", QStringLiteral("Ö&ffnen..."), Qt::CTRL | Qt::Key_O, 2,
                         QStringLiteral("Öffnen|Vorhandene Datei öffnen"));
    m_fileExit2 = create("Datei", QStringLiteral("&Beenden"), Qt::CTRL | Qt::Key_Q, 3,
                         QStringLiteral("Beenden|Anwendung beenden"));
    m_fileClose = create("Datei", QStringLiteral("Schie&ßen"), Qt::CTRL | Qt::Key_W, -1, {});
    // Ctrl+F4 as well, as a multiple-document frame closes its active window; the menu shows Strg+W.
    m_fileClose->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});
    m_fileReload = create("Datei", QStringLiteral("&Neu laden"), QKeyCombination(Qt::Key_F5), -1,
                          QStringLiteral("Neu laden|Liest die Datei erneut ein und bleibt an derselben Stelle"));
    m_fileCancelLoad = create("Datei", QStringLiteral("Laden &abbrechen"), QKeyCombination(Qt::Key_Escape), -1,
                              QStringLiteral("Laden abbrechen|Bricht das Einlesen der Datei im aktiven Fenster ab"));
    m_helpAbout = create("Hilfe", QStringLiteral("Info..."), none, 8, {});
    m_editFind = create("Bearbeiten", QStringLiteral("Suchen..."), Qt::CTRL | Qt::Key_F, 7, {});
    m_editFindNext = create("Bearbeiten", QStringLiteral("&Weitersuchen"), QKeyCombination(Qt::Key_F3), -1,
                            QStringLiteral("Weitersuchen|Sucht den letzten Suchbegriff weiter nach unten"));
    m_editFindPrevious = create("Bearbeiten", QStringLiteral("&Rückwärts weitersuchen"), Qt::SHIFT | Qt::Key_F3, -1,
                                QStringLiteral("Rückwärts weitersuchen|Sucht den letzten Suchbegriff weiter nach oben"));
    m_editGotoLine = create("Bearbeiten", QStringLiteral("&Gehe zu Zeile..."), Qt::CTRL | Qt::Key_G, -1,
                            QStringLiteral("Gehe zu Zeile|Setzt den Cursor auf die Zeile mit der eingegebenen Nummer"));
    m_viewWordWrap = create("Ansicht", QStringLiteral("Zeilenumbruch"), none, -1, {});
    m_viewSaveFormPos = create("Ansicht", QStringLiteral("Fensterposition merken"), none, -1, {});

    m_editCopy2->setEnabled(false);
    for (QAction* action : {m_windowCascade2, m_windowTileHorizontal2, m_windowTileVertical2, m_windowMinimizeAll2,
                            m_windowCloseAll}) {
        action->setEnabled(false);
    }
    m_viewWordWrap->setCheckable(true);
    m_viewWordWrap->setChecked(true);
    m_viewSaveFormPos->setCheckable(true);
    m_viewSaveFormPos->setChecked(false);

    connect(m_editCopy2, &QAction::triggered, this, Guarded(this, &TMainForm::EditCopy2Execute));
    connect(m_editSelectAll1, &QAction::triggered, this, Guarded(this, &TMainForm::EditSelectAll1Execute));
    connect(m_fileOpen2, &QAction::triggered, this, Guarded(this, &TMainForm::FileOpen2Execute));
    connect(m_fileClose, &QAction::triggered, this, Guarded(this, &TMainForm::FileCloseExecute));
    connect(m_fileExit2, &QAction::triggered, this, Guarded(this, &QWidget::close));
    connect(m_fileReload, &QAction::triggered, this, Guarded(this, &TMainForm::FileReloadExecute));
    connect(m_fileCancelLoad, &QAction::triggered, this, Guarded(this, &TMainForm::FileCancelLoadExecute));
    connect(m_editFind, &QAction::triggered, this, Guarded(this, &TMainForm::EditFindExecute));
    connect(m_editFindNext, &QAction::triggered, this, Guarded(this, &TMainForm::EditFindNextExecute));
    connect(m_editFindPrevious, &QAction::triggered, this, Guarded(this, &TMainForm::EditFindPreviousExecute));
    connect(m_editGotoLine, &QAction::triggered, this, Guarded(this, &TMainForm::EditGotoLineExecute));
    connect(m_viewWordWrap, &QAction::triggered, this, Guarded(this, &TMainForm::ViewWordWrapExecute));
    connect(m_viewSaveFormPos, &QAction::triggered, this, Guarded(this, &TMainForm::ViewSaveFormPosExecute));
    connect(m_helpAbout, &QAction::triggered, this, Guarded(this, &TMainForm::HelpAboutExecute));
    connect(m_windowCascade2, &QAction::triggered, this, Guarded(this, &TMainForm::WindowCascade2Execute));
    connect(m_windowTileHorizontal2, &QAction::triggered, this, Guarded(this, &TMainForm::WindowTileHorizontal2Execute));
    connect(m_windowTileVertical2, &QAction::triggered, this, Guarded(this, &TMainForm::WindowTileVertical2Execute));
    connect(m_windowMinimizeAll2, &QAction::triggered, this, Guarded(this, &TMainForm::WindowMinimizeAll2Execute));
    connect(m_windowCloseAll, &QAction::triggered, this, Guarded(this, &TMainForm::WindowCloseAllExecute));
}

void TMainForm::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setFixedHeight(24);

    QMenu* file = bar->addMenu(QStringLiteral("&Datei"));
    file->addActions({m_fileOpen2, m_fileClose, m_fileExit2});
    file->addSeparator();
    file->addAction(m_fileReload);
    m_fileRecentMenu = file->addMenu(QStringLiteral("&Zuletzt geöffnet"));
    m_fileRecentMenu->setObjectName(QStringLiteral("FileRecentMenu"));
    m_fileRecentMenu->menuAction()->setStatusTip(QStringLiteral("Eine der zuletzt geöffneten Dateien wieder öffnen"));
    connect(m_fileRecentMenu, &QMenu::aboutToShow, this, &TMainForm::FillRecentMenu);
    file->addAction(m_fileCancelLoad);

    QMenu* edit = bar->addMenu(QStringLiteral("&Bearbeiten"));
    edit->addActions({m_editCopy2, m_editSelectAll1});
    AddMenuEntry(edit, m_editFind, QStringLiteral("&Suchen..."));
    edit->addSeparator();
    edit->addActions({m_editFindNext, m_editFindPrevious, m_editGotoLine});

    QMenu* view = bar->addMenu(QStringLiteral("&Ansicht"));
    AddMenuEntry(view, m_viewWordWrap, QStringLiteral("&Zeilenumbruch"));
    view->addAction(m_viewSaveFormPos);
    m_readingOptions->AddToMenu(view);

    QMenu* window = bar->addMenu(QStringLiteral("&Fenster"));
    window->addActions({m_windowCascade2, m_windowTileHorizontal2, m_windowTileVertical2, m_windowMinimizeAll2});
    window->addSeparator();
    window->addAction(m_windowCloseAll);
    m_windowMenu = window;
    connect(window, &QMenu::aboutToShow, this, &TMainForm::FillWindowMenu);

    QMenu* help = bar->addMenu(QStringLiteral("&Hilfe"));
    AddMenuEntry(help, m_helpAbout, QStringLiteral("&Info..."));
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
    m_actionToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    m_actionToolBar1->addAction(m_fileOpen2);
    m_actionToolBar1->addSeparator();
    m_actionToolBar1->addActions({m_editCopy2, m_editFind});
    m_actionToolBar1->addSeparator();
    m_actionToolBar1->addActions({m_windowCascade2, m_windowTileHorizontal2, m_windowTileVertical2});
    m_actionToolBar1->addSeparator();
    m_actionToolBar1->addAction(m_helpAbout);
}

void TMainForm::CreateStatusBar()
{
    // One simple panel: the long part of whatever hint is current.
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->setSizeGripEnabled(true);
    statusBar()->setFixedHeight(19);
    // Shown only while a large document's range scan runs for a while.
    m_scanProgress = new TScanProgress(statusBar());
    statusBar()->addPermanentWidget(m_scanProgress);
    m_positionLabel = new QLabel(statusBar());
    m_positionLabel->setObjectName(QStringLiteral("PositionLabel"));
    statusBar()->addPermanentWidget(m_positionLabel);
    m_readingOptions->AddStatusField(statusBar());
}

void TMainForm::WatchHints()
{
    auto* cleaner = new TStatusHintCleaner(statusBar(), this);
    for (QAction* action : m_actionToolBar1->actions()) {
        cleaner->Watch(m_actionToolBar1->widgetForAction(action));
    }
}

void TMainForm::FillWindowMenu()
{
    qDeleteAll(m_windowListEntries);
    m_windowListEntries.clear();
    const QList<QMdiSubWindow*> windows = MdiChildren();
    for (int i = 0; i < windows.size(); ++i) {
        const auto* child = qobject_cast<const TTabedMdiChild*>(windows[i]);
        QString name = child != nullptr ? child->TabName() : windows[i]->windowTitle();
        name.replace(u'&', QStringLiteral("&&"));
        // The first nine can be picked with their number.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
        auto* entry = new QAction(number + u' ' + name, m_windowMenu);
        entry->setCheckable(true);
        entry->setChecked(windows[i] == m_mdiArea->currentSubWindow());
        entry->setStatusTip(windows[i]->statusTip());
        connect(entry, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(windows[i])] {
            if (auto* child = qobject_cast<TTabedMdiChild*>(window.data())) {
                child->ShowAndActivate();
            } else if (window != nullptr) {
                m_mdiArea->setActiveSubWindow(window);
            }
        });
        m_windowMenu->addAction(entry);
        m_windowListEntries.append(entry);
    }
}

void TMainForm::UpdateTitle()
{
    const auto* child = qobject_cast<const TTabedMdiChild*>(m_mdiArea->currentSubWindow());
    const QString name = child != nullptr ? child->TabName() : QString();
    setWindowTitle(name.isEmpty() ? QStringLiteral("Quellora") : QStringLiteral("Quellora - ") + name);
}

void TMainForm::UpdatePosition()
{
    const TMDIChild* child = ActiveMdiChild();
    if (child == nullptr) {
        m_positionLabel->clear();
        return;
    }
    const TTextView* view = child->Editor();
    const TBufferCoord caret = view->CaretXY();
    QString text = QStringLiteral("Zeile %1, Spalte %2").arg(caret.Line).arg(caret.Char);
    if (const std::size_t length = view->SelLength(); length > 0) {
        text += QStringLiteral(" (%1 markiert)").arg(length);
    }
    m_positionLabel->setText(text);
}

void TMainForm::FillRecentMenu()
{
    m_fileRecentMenu->clear();
    const QStringList files = m_viewerSettings ? m_viewerSettings->RecentFiles() : QStringList();
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        // "&1" to "&9", then "1&0": each entry has its own key while the menu is open.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QString caption = NativePath::Display(path);
        caption.replace(u'&', QStringLiteral("&&"));
        QAction* entry = m_fileRecentMenu->addAction(number + u' ' + caption);
        entry->setStatusTip(QStringLiteral("Öffnet %1").arg(NativePath::Display(path)));
        // A file that is gone stays listed, greyed, so the list keeps its order.
        entry->setEnabled(NativePath::Exists(path));
        connect(entry, &QAction::triggered, this, Guarded([this, path] { OpenDocuments({path}); }));
    }
    if (files.isEmpty()) {
        m_fileRecentMenu->addAction(QStringLiteral("(leer)"))->setEnabled(false);
    }
}

QList<QAction*> TMainForm::Actions() const
{
    return {m_editCopy2,  m_editSelectAll1, m_windowCascade2, m_windowTileHorizontal2, m_windowTileVertical2,
            m_windowMinimizeAll2, m_fileOpen2, m_fileExit2, m_fileClose, m_helpAbout,
            m_editFind,   m_viewWordWrap,   m_viewSaveFormPos, m_editFindNext, m_editFindPrevious, m_editGotoLine, m_fileReload, m_windowCloseAll};
}

QList<QMdiSubWindow*> TMainForm::MdiChildren() const
{
    return m_mdiArea->subWindowList(QMdiArea::CreationOrder);
}

int TMainForm::MdiChildCount() const
{
    return static_cast<int>(m_mdiArea->subWindowList().size());
}

void TMainForm::UpdateActions()
{
    FileCloseUpdate();
    EditFindUpdate();
    const bool anyWindow = MdiChildCount() > 0;
    for (QAction* action : {m_windowCascade2, m_windowTileHorizontal2, m_windowTileVertical2, m_windowMinimizeAll2,
                            m_windowCloseAll}) {
        action->setEnabled(anyWindow);
    }
    const TTextView* view = FocusedView();
    m_editCopy2->setEnabled(view != nullptr && view->SelAvail());
    m_editSelectAll1->setEnabled(view != nullptr);
}

TTextView* TMainForm::FocusedView() const
{
    // The window's focus widget stays put while a menu is open or the frame is
    // inactive, so the commands still know their target then.
    for (QWidget* widget = focusWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<TTextView*>(widget)) {
            return view->isVisibleTo(this) ? view : nullptr;
        }
    }
    return nullptr;
}

TMDIChild* TMainForm::ActiveMdiChild() const
{
    return qobject_cast<TMDIChild*>(m_mdiArea->currentSubWindow());
}

void TMainForm::EditCopy2Execute()
{
    if (TTextView* view = FocusedView()) {
        view->CopyToClipboard();
    }
}

void TMainForm::EditSelectAll1Execute()
{
    if (TTextView* view = FocusedView()) {
        view->SelectAll();
    }
}

void TMainForm::FileCloseUpdate()
{
    m_fileClose->setEnabled(MdiChildCount() > 0);
    m_fileReload->setEnabled(MdiChildCount() > 0);
    const TMDIChild* active = ActiveMdiChild();
    m_fileCancelLoad->setEnabled(active != nullptr && active->Loading());
}

void TMainForm::EditFindUpdate()
{
    m_editFind->setEnabled(MdiChildCount() > 0);
    for (QAction* action : {m_editFindNext, m_editFindPrevious, m_editGotoLine}) {
        action->setEnabled(MdiChildCount() > 0);
    }
}

void TMainForm::FileOpen2Execute()
{
    if (m_openDialog == nullptr) {
        m_openDialog = new TOpenDialog(this);
    }
    if (m_openDialog->exec() != QDialog::Accepted) {
        return;
    }
    OpenDocuments(m_openDialog->selectedFiles());
}

void TMainForm::OpenDocuments(const QStringList& paths)
{
    for (const QString& path : paths) {
        OpenDocument(path);
    }
}

void TMainForm::OpenDocument(const QString& requested)
{
    // The open dialog gives a name that is no UTF-8 only as it shows it.
    const QString path = NativePath::Resolve(requested);
    const QRect geometry = NewChildGeometry();
    auto* child = new TMDIChild;
    m_mdiArea->addSubWindow(child);
    child->setGeometry(geometry);
    child->show();
    child->setWindowTitle(NativePath::Display(path));
    child->SetHint(NativePath::Display(path));
    child->SetTabName(NativePath::DisplayFileName(path));
    m_mdiTabs->AddMdiChild(child);
    // The window became active before it had its name.
    UpdateTitle();
    connect(child->Editor(), &TTextView::SelectionChanged, this, &TMainForm::UpdateActions);
    connect(child->Editor(), &TTextView::SelectionChanged, this, &TMainForm::UpdatePosition);
    connect(child->Editor(), &TTextView::CaretMoved, this, &TMainForm::UpdatePosition);
    // Queued, like the action states: the frame drops the window from its list first.
    connect(child, &QObject::destroyed, this, &TMainForm::UpdatePosition, Qt::QueuedConnection);
    connect(child->Editor(), &TTextView::FocusChanged, this, &TMainForm::UpdateActions);
    // Queued: the frame has dropped the window from its list by then.
    connect(child, &QObject::destroyed, this, &TMainForm::UpdateActions, Qt::QueuedConnection);
    connect(child, &TMDIChild::FileChangedOnDisk, this, &TMainForm::ShowChangedOnDisk);
    connect(child, &TMDIChild::LoadFinished, this, [this, child] { LoadFinished(child); });
    child->SetLoadTuning(m_loadTuning);
    child->LoadDocument(path);
    child->Editor()->SetWordWrap(m_wrapLines);
    ShowActiveProgress();
    ShowTruncated();
    UpdateActions();
    if (m_viewerSettings && NativePath::IsFile(path)) {
        m_viewerSettings->AddRecentFile(NativePath::Absolute(path));
    }
    m_readingOptions->Apply(child->Editor());
    ShowActiveCoding();
}

void TMainForm::ApplyReadingOptions()
{
    for (QMdiSubWindow* window : MdiChildren()) {
        if (auto* child = qobject_cast<TMDIChild*>(window)) {
            m_readingOptions->Apply(child->Editor());
        }
    }
    ShowActiveCoding();
}

// The coding and the font size of the last run; from here on every change is stored.
void TMainForm::RestoreReadingOptions()
{
    const int coding = m_viewerSettings->ReadInteger(kReadingSection, kCodingKey, 0);
    if (coding >= 0 && coding <= static_cast<int>(TEncodingChoice::ecAutomatic)) {
        m_readingOptions->SetEncoding(static_cast<TEncodingChoice>(coding));
    }
    m_readingOptions->SetFontSize(
        m_viewerSettings->ReadInteger(kReadingSection, kFontSizeKey, m_readingOptions->FontSize()));
    connect(m_readingOptions, &TReadingOptions::Changed, this, &TMainForm::StoreReadingOptions);
}

void TMainForm::StoreReadingOptions()
{
    m_viewerSettings->WriteInteger(kReadingSection, kCodingKey, static_cast<int>(m_readingOptions->Encoding()));
    m_viewerSettings->WriteInteger(kReadingSection, kFontSizeKey, m_readingOptions->FontSize());
}

void TMainForm::ShowActiveCoding()
{
    TMDIChild* child = ActiveMdiChild();
    m_readingOptions->ShowCodingOf(child != nullptr ? child->Editor() : nullptr);
}

QRect TMainForm::NewChildGeometry() const
{
    // Like a frame that places new windows itself: three quarters of the client
    // area, each one a title bar further down and right, starting over when the
    // next would run out of the area.
    const QRect area = m_mdiArea->viewport()->rect();
    const QSize size(std::max(area.width() * 3 / 4, 200), std::max(area.height() * 3 / 4, 120));
    const int step = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), 16);
    const int fitting = std::max(1, std::min((area.width() - size.width()) / step, (area.height() - size.height()) / step) + 1);
    const int place = MdiChildCount() % fitting;
    return {QPoint(place * step, place * step), size};
}

void TMainForm::FileCloseExecute()
{
    if (QMdiSubWindow* window = m_mdiArea->currentSubWindow()) {
        window->close();
    }
}

void TMainForm::FileReloadExecute()
{
    if (TMDIChild* child = ActiveMdiChild()) {
        child->Reload();
        statusBar()->clearMessage();
    }
}

void TMainForm::FileCancelLoadExecute()
{
    if (TMDIChild* child = ActiveMdiChild()) {
        child->CancelLoad();
    }
}

// A document read in the background arrived (or did not): it takes the reading
// options as a document loaded at once does, which for the automatic coding
// depends on its text.
void TMainForm::LoadFinished(TMDIChild* child)
{
    m_readingOptions->Apply(child->Editor());
    ShowActiveCoding();
    ShowActiveProgress();
    ShowTruncated();
    UpdateActions();
}

void TMainForm::ShowTruncated()
{
    const TMDIChild* child = ActiveMdiChild();
    if (child != nullptr && child->Editor()->Lines().Truncated()) {
        statusBar()->showMessage(QStringLiteral("Die Datei hat mehr Zeilen, als sich zählen lassen; gezeigt werden die ersten %1")
                                     .arg(QLocale().toString(child->Editor()->Lines().Count())));
    }
}

void TMainForm::ShowActiveProgress() { m_scanProgress->Watch(ActiveMdiChild()); }

void TMainForm::SetLoadTuning(const TLoadTuning& tuning, int progressDelayMs)
{
    m_loadTuning = tuning;
    m_scanProgress->SetDelay(progressDelayMs);
}

void TMainForm::ShowChangedOnDisk()
{
    const TMDIChild* child = ActiveMdiChild();
    if (child != nullptr && child->ChangedOnDisk()) {
        statusBar()->showMessage(QStringLiteral("Datei wurde geändert – F5 lädt neu"));
    }
}

void TMainForm::EditFindExecute()
{
    // A selection within one line is most likely what the reader wants to look for.
    if (const TMDIChild* child = ActiveMdiChild()) {
        const TTextView* view = child->Editor();
        if (view->SelAvail() && view->BlockBegin().Line == view->BlockEnd().Line) {
            m_findDialog1->SetFindText(view->SelectedText().left(TFindDialog::kMaxFindText));
        }
    }
    m_findDialog1->Execute();
}

void TMainForm::FindDialog1Find() { RunFind(m_findDialog1->FindText(), m_findDialog1->Options()); }

void TMainForm::RunFind(const QString& text, TFindOptions options)
{
    m_lastFindText = text;
    m_lastFindOptions = options;
    // The dialog outlives the last document window; then there is no view to search.
    TMDIChild* child = ActiveMdiChild();
    TTextView* view = child != nullptr ? child->Editor() : nullptr;
    if (m_findCommand->Run(text, options, view) && view != nullptr) {
        MoveFindDialogAside(*view);
    }
}

void TMainForm::EditFindNextExecute()
{
    if (m_lastFindText.isEmpty()) {
        EditFindExecute();
        return;
    }
    TFindOptions options = m_lastFindOptions;
    options.Include(TFindOption::frDown);
    SearchFromSelectionEnd(true);
    RunFind(m_lastFindText, options);
}

void TMainForm::EditFindPreviousExecute()
{
    if (m_lastFindText.isEmpty()) {
        EditFindExecute();
        return;
    }
    TFindOptions options = m_lastFindOptions;
    options.Exclude(TFindOption::frDown);
    SearchFromSelectionEnd(false);
    RunFind(m_lastFindText, options);
}

void TMainForm::SearchFromSelectionEnd(bool down)
{
    // A find goes on from the caret, which after a find in the other direction
    // stands at the match's near end; the match itself is not the next one.
    TMDIChild* child = ActiveMdiChild();
    TTextView* view = child != nullptr ? child->Editor() : nullptr;
    if (view == nullptr || !view->SelAvail()) {
        return;
    }
    const TBufferCoord begin = view->BlockBegin();
    const TBufferCoord end = view->BlockEnd();
    if (down) {
        view->SetSelection(begin, end);
    } else {
        view->SetSelection(end, begin);
    }
}

void TMainForm::MoveFindDialogAside(const TTextView& view)
{
    if (!m_findDialog1->isVisible()) {
        return;
    }
    const QRect cells = view.CellRect(view.BlockBegin()).united(view.CellRect(view.BlockEnd()));
    const QRect match(view.viewport()->mapToGlobal(cells.topLeft()), cells.size());
    const QRect dialog = m_findDialog1->frameGeometry();
    if (!dialog.intersects(match)) {
        return;
    }
    // Above the match when it fits on the screen, else below it.
    const QScreen* screen = m_findDialog1->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    int top = match.top() - dialog.height();
    if (available.isValid() && top < available.top()) {
        top = match.bottom() + 1;
    }
    m_findDialog1->move(dialog.left(), top);
}

void TMainForm::EditGotoLineExecute()
{
    TMDIChild* child = ActiveMdiChild();
    if (child == nullptr) {
        return;
    }
    if (m_gotoLineDialog == nullptr) {
        m_gotoLineDialog = new TGotoLineDialog(this);
    }
    TTextView* view = child->Editor();
    m_gotoLineDialog->Prepare(view->Lines().Count(), view->CaretXY().Line);
    if (m_gotoLineDialog->exec() == QDialog::Accepted) {
        view->GotoLine(m_gotoLineDialog->Line());
        view->setFocus();
    }
}

void TMainForm::SetFindCommand(std::unique_ptr<TFindCommand> command) { m_findCommand = std::move(command); }

void TMainForm::ViewWordWrapExecute()
{
    m_wrapLines = !m_wrapLines;
    m_viewWordWrap->setChecked(m_wrapLines);
    for (QMdiSubWindow* window : MdiChildren()) {
        if (auto* child = qobject_cast<TMDIChild*>(window)) {
            child->Editor()->SetWordWrap(m_wrapLines);
        }
    }
}

void TMainForm::ViewSaveFormPosExecute()
{
    m_saveFormPos = !m_saveFormPos;
    m_viewSaveFormPos->setChecked(m_saveFormPos);
    if (!m_saveFormPos) {
        DeleteStoredSettings();
    }
}

void TMainForm::HelpAboutExecute()
{
    // A fresh box each time, without owner; it goes when it closes, also on an error.
    TAboutBox aboutBox;
    aboutBox.exec();
}

void TMainForm::WindowCascade2Execute()
{
    CascadeWindows(*m_mdiArea);
}

void TMainForm::WindowTileHorizontal2Execute()
{
    TileWindows(*m_mdiArea, Qt::Horizontal);
}

void TMainForm::WindowTileVertical2Execute()
{
    TileWindows(*m_mdiArea, Qt::Vertical);
}

void TMainForm::WindowCloseAllExecute()
{
    m_mdiArea->closeAllSubWindows();
}

void TMainForm::WindowMinimizeAll2Execute()
{
    const QList<QMdiSubWindow*> windows = MdiChildren();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        (*it)->showMinimized();
    }
}
