// The main window's commands: reached by keys, menus, toolbar, enabling rules and the
// window commands, checked offscreen against plain windows in the frame.
#include "app/Main.h"

#include "app/Application.h"
#include "app/FindInFilesPart.h"
#include "app/ImageList.h"
#include "app/OpenDialog.h"
#include "app/ProjectPart.h"
#include "app/StructurePart.h"
#include "shell/ChildWin.h"
#include "shell/TMdiTabs_class.h"
#include "view/TextView.h"

#include "MainFormFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the main window's commands from the outside: how they are reached, what they are called,
// when they are enabled and what the window commands do to the frame. Many tests put plain
// labelled windows into the frame instead of documents, which is enough for enabling, arranging
// and closing. Where a test changes the windows, it updates the actions or runs the deferred
// deletions by hand, since no event loop does it in between. The tests at the end cover the open
// dialog and the toolbar pictures without a main window.
class MainForm : public TMainFormFixture {
protected:
    static void SetUpTestSuite()
    {
        // A static local, so the translations are installed once per process even if the suite is
        // run again. The expected texts and accelerators below are the German ones.
        static const bool german = InstallGermanTranslations(*QCoreApplication::instance());
        ASSERT_TRUE(german);
    }

    QMdiSubWindow* AddWindow(const QString& name)
    {
        auto* window = new TTabedMdiChild;
        window->setWidget(new QLabel(name));
        // Closing such a window also frees it, but only when the deferred deletions run; until
        // then it still exists as an object.
        window->setAttribute(Qt::WA_DeleteOnClose);
        m_form->MdiArea()->addSubWindow(window);
        window->show();
        window->SetTabName(name);
        // Adding to the frame does not fill the tab strip here; the window is handed to the strip
        // separately, with its name already set.
        m_form->MdiTabs()->AddMdiChild(window);
        return window;
    }

    static QStringList Texts(const QList<QAction*>& actions)
    {
        QStringList texts;
        for (const QAction* action : actions) {
            // Separators have no text of their own, so they appear as a dash and their place can
            // be compared too.
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return texts;
    }

    QList<QAction*> WindowCommands() const
    {
        // The arranging commands only; closing every window is left out.
        return {m_form->WindowCascade2(), m_form->WindowTileHorizontal2(), m_form->WindowTileVertical2(),
                m_form->WindowMinimizeAll2()};
    }

};

TEST_F(MainForm, EveryCommandRunsFromItsMenuByKeysAndFromItsShortcut)
{
    // A document with its whole text selected, so that every command but cancelling a load can run.
    m_form->OpenDocuments({Write("a.pas", "unit A;\nend.\n")});
    QWidget* view = m_form->ActiveMdiChild()->Editor();
    // Shortcuts go to the active window, which has to be set by hand when nothing on the screen
    // activates it.
    QApplication::setActiveWindow(m_form.get());
    view->setFocus();
    // The selection is what enables copying.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    struct Row {
        QAction* action;
        Qt::Key menuKey;   // with Alt, opens the menu
        Qt::Key entryKey;  // the entry's accelerator; Key_Down: the entry after the first, without one
        QKeySequence shortcut;
    };
    const Row rows[] = {
        {m_form->FileOpen2(), Qt::Key_D, Qt::Key_F, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {m_form->FileClose(), Qt::Key_D, Qt::Key_ssharp, QKeySequence(Qt::CTRL | Qt::Key_W)},
        {m_form->FileExit2(), Qt::Key_D, Qt::Key_B, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {m_form->FileReload(), Qt::Key_D, Qt::Key_N, QKeySequence(Qt::Key_F5)},
        {m_form->EditCopy2(), Qt::Key_B, Qt::Key_K, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {m_form->EditSelectAll1(), Qt::Key_B, Qt::Key_M, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {m_form->EditFind(), Qt::Key_B, Qt::Key_S, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {m_form->EditFindNext(), Qt::Key_B, Qt::Key_W, QKeySequence(Qt::Key_F3)},
        {m_form->EditFindPrevious(), Qt::Key_B, Qt::Key_R, QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {m_form->EditGotoLine(), Qt::Key_B, Qt::Key_G, QKeySequence(Qt::CTRL | Qt::Key_G)},
        {m_form->SearchFindInFiles(), Qt::Key_S, Qt::Key_D, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
        {m_form->ViewWordWrap(), Qt::Key_A, Qt::Key_Z, {}},
        {m_form->ViewSaveFormPos(), Qt::Key_A, Qt::Key_Down, {}},
        {m_form->WindowCascade2(), Qt::Key_F, Qt::Key_B, {}},
        {m_form->WindowTileHorizontal2(), Qt::Key_F, Qt::Key_Z, {}},
        {m_form->WindowTileVertical2(), Qt::Key_F, Qt::Key_V, {}},
        {m_form->WindowMinimizeAll2(), Qt::Key_F, Qt::Key_A, {}},
        {m_form->WindowCloseAll(), Qt::Key_F, Qt::Key_S, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)},
        {m_form->HelpAbout(), Qt::Key_H, Qt::Key_I, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action->text().toStdString());
        // Only whether the command is reached counts here, not what it does: its handler,
        // in the window or in the part that owns the command, is let go.
        for (QObject* handler : {static_cast<QObject*>(m_form.get()), static_cast<QObject*>(m_form->ProjectPart()),
                                 static_cast<QObject*>(m_form->StructurePart()),
                                 static_cast<QObject*>(m_form->FindInFilesPart())}) {
            // The null method cuts each connection from this signal to that handler. The command
            // still emits its signal, so the spy created next can count it, but no window closes
            // and no dialog opens between the rows.
            QObject::disconnect(row.action, &QAction::triggered, handler, nullptr);
        }
        QSignalSpy triggered(row.action, &QAction::triggered);
        // A disabled command would not be triggered, so this stops the test before the keys are
        // blamed.
        ASSERT_TRUE(row.action->isEnabled());

        // For opening a file, Alt+D opens the menu &Datei and F then picks Ö&ffnen.
        QTest::keyClick(m_form.get(), row.menuKey, Qt::AltModifier);
        QApplication::processEvents();
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        // A menu opened by key starts on its first entry, so one step down reaches the second,
        // which Return then runs.
        if (row.entryKey == Qt::Key_Down) {
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        } else if (row.entryKey == Qt::Key_ssharp) {
            // Typed as text, so that the menu receives the character itself and can match it with
            // its accelerator.
            QTest::keyClicks(menu, QStringLiteral("\u00DF"));
        } else {
            QTest::keyClick(menu, row.entryKey);
        }
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // Exactly one: a second signal would mean that the entry and its command both fire for one
        // choice.
        EXPECT_EQ(triggered.count(), 1);

        // The menu took the keys until now, so the focus goes back to the document before the
        // shortcut is tried.
        view->setFocus();
        if (!row.shortcut.isEmpty()) {
            const QKeyCombination key = row.shortcut[0];
            QTest::keyClick(view, key.key(), key.keyboardModifiers());
            // The count goes on from the menu's one to two. A shortcut shared by two enabled
            // commands would be ambiguous and trigger neither, leaving it at one.
            EXPECT_EQ(triggered.count(), 2) << row.shortcut.toString().toStdString();
        }
    }
}

TEST_F(MainForm, CommandsShowTheirHintsAndStartingState)
{
    // The hint's short part is the tooltip, the long one the status bar's text.
    EXPECT_EQ(m_form->EditCopy2()->toolTip(), QStringLiteral("Kopieren"));
    EXPECT_EQ(m_form->EditCopy2()->statusTip(), QStringLiteral("Markiertes Objekt in die Zwischenablage kopieren"));
    EXPECT_EQ(m_form->WindowCascade2()->toolTip(), QStringLiteral("Überlappend"));
    // A hint with a single part serves as both tooltip and status text.
    EXPECT_EQ(m_form->WindowCascade2()->statusTip(), QStringLiteral("Überlappend"));
    EXPECT_TRUE(m_form->FileClose()->statusTip().isEmpty());
    // The menus show the German key names; the close command has a second key they do not show.
    EXPECT_EQ(m_form->WindowCloseAll()->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+Umschalt+W"));
    EXPECT_EQ(m_form->FileClose()->shortcuts().size(), 2);
    for (QAction* action : m_form->Actions()) {
        EXPECT_FALSE(action->property("category").toString().isEmpty()) << action->text().toStdString();
    }
    EXPECT_TRUE(m_form->ViewWordWrap()->isChecked());
    EXPECT_FALSE(m_form->ViewSaveFormPos()->isChecked());
    EXPECT_FALSE(m_form->ViewEveryFormKind()->isChecked()) << "only .dfm, .nfm and .frm are forms at first";
    EXPECT_TRUE(m_form->WrapLines());
    EXPECT_FALSE(m_form->SaveFormPos());
    // Without a document window only what needs none can run.
    for (QAction* action : m_form->Actions()) {
        const bool needsNone = action == m_form->FileOpen2() || action == m_form->FileOpenFolder() ||
                               action == m_form->FileExit2() || action == m_form->SearchFindInFiles() ||
                               action == m_form->HelpAbout() || action == m_form->ViewWordWrap() ||
                               action == m_form->ViewSaveFormPos() || action == m_form->ViewEveryFormKind();
        // Compared in both directions: the eight commands named above must be enabled, and any
        // other must be disabled.
        EXPECT_EQ(action->isEnabled(), needsNone) << action->text().toStdString();
    }
}

TEST_F(MainForm, MenusAndToolbarInOrder)
{
    const QList<QAction*> menus = m_form->menuBar()->actions();
    EXPECT_EQ(Texts(menus), (QStringList{"&Datei", "&Bearbeiten", "&Suchen", "&Ansicht", "&Fenster", "&Hilfe"}));
    const QList<QStringList> entries = {
        {"Ö&ffnen...", "Schie&ßen", "&Beenden"},
        {"&Kopieren", "Alles &markieren", "&Suchen..."},
        {"In &Dateien suchen...", "&Nächster Treffer", "&Vorheriger Treffer"},
        {"&Zeilenumbruch", "Fensterposition merken", "-", "&Kodierung", "&Vergrößern", "Ver&kleinern", "&Normalgröße"},
        {"Ü&berlappend", "Hori&zontal anordnen", "&Vertikal anordnen", "&Alle verkleinern"},
        {"&Info..."},
    };
    // Commands beyond these come after them, behind a separator.
    for (int i = 0; i < menus.size() && i < entries.size(); ++i) {
        const QStringList texts = Texts(menus[i]->menu()->actions());
        // Only the start of each menu is fixed, so commands can be added at its end without
        // changing this list.
        EXPECT_EQ(texts.mid(0, entries[i].size()), entries[i]);
        if (texts.size() > entries[i].size()) {
            // For a menu with five expected entries, index 5 is the first one beyond them and has
            // to be the separator.
            EXPECT_EQ(texts[entries[i].size()], QStringLiteral("-")) << i;
        }
    }

    const QList<QAction*> buttons = m_form->ActionToolBar1()->actions();
    // A null pointer stands for a separator.
    const QList<QAction*> expected = {m_form->FileOpen2(),      nullptr, m_form->EditCopy2(),
                                      m_form->EditFind(),       nullptr, m_form->WindowCascade2(),
                                      m_form->WindowTileHorizontal2(), m_form->WindowTileVertical2(),
                                      nullptr,                  m_form->HelpAbout()};
    // Stops here on a difference, because the loop indexes both lists by the same number.
    ASSERT_EQ(buttons.size(), expected.size());
    for (int i = 0; i < buttons.size(); ++i) {
        if (expected[i] == nullptr) {
            EXPECT_TRUE(buttons[i]->isSeparator()) << i;
        } else {
            EXPECT_EQ(buttons[i], expected[i]) << i;
        }
    }
    EXPECT_EQ(m_form->ActionToolBar1()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora"));
}

TEST_F(MainForm, MenuEntriesWithTheirOwnCaptionFollowTheirAction)
{
    QMenu* view = m_form->ViewMenu();
    QAction* wrapEntry = view->actions().at(0);
    EXPECT_TRUE(wrapEntry->isChecked());
    // Triggers the menu's entry rather than the command, then checks that setting, command and
    // entry all agree.
    wrapEntry->trigger();
    EXPECT_FALSE(m_form->WrapLines());
    EXPECT_FALSE(m_form->ViewWordWrap()->isChecked());
    EXPECT_FALSE(wrapEntry->isChecked());

    QMenu* edit = m_form->menuBar()->actions().at(1)->menu();
    QAction* findEntry = edit->actions().at(2);
    EXPECT_EQ(findEntry->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+F"));
    EXPECT_EQ(findEntry->isEnabled(), m_form->EditFind()->isEnabled());
    AddWindow(QStringLiteral("a.pas"));
    // Refreshes the enabled states at once, without waiting for the window to do it.
    m_form->UpdateActions();
    EXPECT_TRUE(findEntry->isEnabled());
}

TEST_F(MainForm, WordWrapTogglesItsSettingAndCheckMark)
{
    // Wrapping is on at the start, so the first trigger switches it off.
    for (bool expected : {false, true, false}) {
        m_form->ViewWordWrap()->trigger();
        EXPECT_EQ(m_form->WrapLines(), expected);
        EXPECT_EQ(m_form->ViewWordWrap()->isChecked(), expected);
    }
}

TEST_F(MainForm, SaveFormPosTogglesItsSettingAndCheckMark)
{
    // Remembering is off at the start. The loop ends with it off again, so the window does not
    // write its place when it is destroyed.
    for (bool expected : {true, false}) {
        m_form->ViewSaveFormPos()->trigger();
        EXPECT_EQ(m_form->SaveFormPos(), expected);
        EXPECT_EQ(m_form->ViewSaveFormPos()->isChecked(), expected);
    }
}

TEST_F(MainForm, EnablingFollowsTheDocumentWindows)
{
    const auto expectWindowCommands = [this](bool enabled) {
        // The states are refreshed first, so that each call judges the windows as they are now.
        m_form->UpdateActions();
        EXPECT_EQ(m_form->FileClose()->isEnabled(), enabled);
        EXPECT_EQ(m_form->EditFind()->isEnabled(), enabled);
        for (const QAction* action : WindowCommands()) {
            EXPECT_EQ(action->isEnabled(), enabled) << action->text().toStdString();
        }
        // The windows here are plain labels without a selection, so copying stays disabled even
        // with a window open.
        EXPECT_FALSE(m_form->EditCopy2()->isEnabled());
        EXPECT_TRUE(m_form->FileOpen2()->isEnabled());
        EXPECT_TRUE(m_form->FileExit2()->isEnabled());
        EXPECT_TRUE(m_form->HelpAbout()->isEnabled());
        EXPECT_TRUE(m_form->ViewWordWrap()->isEnabled());
        EXPECT_TRUE(m_form->ViewSaveFormPos()->isEnabled());
    };
    {
        SCOPED_TRACE("no window");
        expectWindowCommands(false);
    }
    AddWindow(QStringLiteral("a.pas"));
    {
        SCOPED_TRACE("one window");
        expectWindowCommands(true);
    }
    m_form->FileClose()->trigger();
    {
        SCOPED_TRACE("after closing the last, before it is freed");
        // The closed window still exists as an object at this point, but it must no longer count
        // as a document.
        expectWindowCommands(false);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_form->MdiTabs()->count(), 0);
}

TEST_F(MainForm, CloseWorksOnTheActiveWindow)
{
    QMdiSubWindow* first = AddWindow(QStringLiteral("a.pas"));
    QMdiSubWindow* second = AddWindow(QStringLiteral("b.pas"));
    // The window added last would otherwise be the active one; choosing the first shows that
    // closing follows the active window and not the order of opening.
    m_form->MdiArea()->setActiveSubWindow(first);
    m_form->FileClose()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_form->MdiChildren(), QList<QMdiSubWindow*>{second});
    EXPECT_EQ(m_form->MdiTabs()->tabText(0), QStringLiteral("b.pas"));
}

TEST_F(MainForm, WindowCommandsArrangeEveryWindow)
{
    const QList<QMdiSubWindow*> windows = {AddWindow(QStringLiteral("a.pas")), AddWindow(QStringLiteral("b.pas")),
                                           AddWindow(QStringLiteral("c.pas"))};
    // The viewport is the area the windows can fill, without the frame around it.
    const QRect area = m_form->MdiArea()->viewport()->rect();

    m_form->WindowTileHorizontal2()->trigger();
    for (QMdiSubWindow* window : windows) {
        EXPECT_EQ(window->width(), area.width());
        // One pixel of play for heights that do not divide by three: 400 gives 133 with one left
        // over.
        EXPECT_NEAR(window->height(), area.height() / 3, 1);
    }
    m_form->WindowTileVertical2()->trigger();
    for (QMdiSubWindow* window : windows) {
        EXPECT_EQ(window->height(), area.height());
        EXPECT_NEAR(window->width(), area.width() / 3, 1);
    }
    // The active window and its tab stay in step through arranging.
    m_form->WindowCascade2()->trigger();
    // Arranging may activate windows as it goes, so tab and frame are compared afterwards.
    EXPECT_EQ(m_form->MdiTabs()->ActiveTab()->MdiChild(), m_form->MdiArea()->currentSubWindow());

    // Comes last, since the checks before it need windows at their normal size.
    m_form->WindowMinimizeAll2()->trigger();
    for (QMdiSubWindow* window : windows) {
        EXPECT_TRUE(window->isMinimized());
    }
}

TEST_F(MainForm, TheStripSitsBetweenToolbarAndFrame)
{
    TMdiTabs* strip = m_form->MdiTabs();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->height(), 25);
    EXPECT_EQ(m_form->menuBar()->height(), 24);
    EXPECT_EQ(m_form->ActionToolBar1()->height(), 26);
    EXPECT_EQ(m_form->statusBar()->height(), 19);
    EXPECT_EQ(strip->window(), m_form.get());
    // Strip and frame can have different parents, so both corners are converted to the main
    // window's coordinates before they are compared.
    const QPoint stripTop = strip->mapTo(m_form.get(), QPoint(0, 0));
    const QPoint areaTop = m_form->MdiArea()->mapTo(m_form.get(), QPoint(0, 0));
    // The bottom of a QRect is its last row, one less than top plus height, so a strip directly
    // below the toolbar passes.
    EXPECT_GE(stripTop.y(), m_form->ActionToolBar1()->geometry().bottom());
    // No gap: the frame starts right where the strip's 25 pixels end.
    EXPECT_EQ(areaTop.y(), stripTop.y() + 25);
}

TEST_F(MainForm, StatusBarShowsTheLongHint)
{
    QStatusTipEvent tip(m_form->FileOpen2()->statusTip());
    // Sent to a child widget as Qt does when the pointer rests on a command; the event passes up
    // through the parents to the main window, whose status bar shows it.
    QCoreApplication::sendEvent(m_form->MdiTabs(), &tip);
    EXPECT_EQ(m_form->statusBar()->currentMessage(), QStringLiteral("Vorhandene Datei öffnen"));
}

TEST(OpenDialog, GermanFiltersWithWorkingPatterns)
{
    TOpenDialog dialog;
    EXPECT_EQ(dialog.nameFilters(),
              (QStringList{"Delphi-Dateien (*.pas; *.dpr; *.dpk; *.inc; *.dfm; *.nfm; *.frm)",
                           "Pascal-Dateien (*.pas; *.dpr; *.dpk; *.inc)", "Formular-Dateien (*.dfm; *.nfm; *.frm)",
                           "Alle Dateien (*.*)", "Free-Pascal-/Lazarus-Dateien (*.pp; *.lpr; *.inc; *.lfm)"}));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // The captions separate patterns with semicolons, while the model needs them as single
    // patterns. The first filter must already apply before anything is chosen.
    EXPECT_EQ(model->nameFilters(), (QStringList{"*.pas", "*.dpr", "*.dpk", "*.inc", "*.dfm", "*.nfm", "*.frm"}));

    // What the file-type box does when the user picks another entry.
    const QString forms = dialog.nameFilters().at(2);
    dialog.selectNameFilter(forms);
    // Selecting a filter from code does not emit this signal, so the test sends it itself.
    emit dialog.filterSelected(forms);
    EXPECT_EQ(model->nameFilters(), (QStringList{"*.dfm", "*.nfm", "*.frm"}));
    const QString freePascal = dialog.nameFilters().at(4);
    dialog.selectNameFilter(freePascal);
    emit dialog.filterSelected(freePascal);
    EXPECT_EQ(model->nameFilters(), (QStringList{"*.pp", "*.lpr", "*.inc", "*.lfm"}));
}

TEST(OpenDialog, TypedNamesOfMissingFilesAreReturnedAndFoldersEntered)
{
    const QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("here.pas"))).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    TOpenDialog dialog;
    dialog.setDirectory(dir.path());
    // Qt's own file dialog gives its name field and button box these object names.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(buttons, nullptr);

    edit->setText(QStringLiteral("missing.pas"));
    // The button must stay usable for a name that matches no file in the folder.
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->isEnabled());
    // A plain Qt dialog for existing files would refuse a missing name with a message; this one
    // has to return it, so that the caller deals with it.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles(), QStringList{dir.filePath(QStringLiteral("missing.pas"))});

    // Clears the acceptance from the first half, so the check below can tell that entering a
    // folder does not close the dialog.
    dialog.setResult(QDialog::Rejected);
    edit->setText(QStringLiteral("sub"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Canonical paths, because the temporary folder may itself be reached through a link.
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir.filePath(QStringLiteral("sub"))).canonicalPath());
}

TEST(ImageList, TenPicturesOfSixteenPixels)
{
    for (int i = 0; i < kImageCount; ++i) {
        const QIcon icon = ImageListIcon(i);
        ASSERT_FALSE(icon.isNull()) << i;
        const QImage image = icon.pixmap(16, 16).toImage();
        EXPECT_EQ(image.size(), QSize(16, 16)) << i;
        int painted = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Counts pixels that are not fully transparent; more than 30 of the 256 have to be
                // painted, so an icon that loads but is blank fails.
                painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(painted, 30) << "picture " << i << " is nearly empty";
    }
    // Valid indexes run from 0 to one below the count; the first index past them gives a null
    // icon.
    EXPECT_TRUE(ImageListIcon(kImageCount).isNull());
}

} // namespace
