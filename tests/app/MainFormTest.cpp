// The main window's commands: the action table, menus, toolbar, enabling rules and the
// window commands, checked offscreen against plain windows in the frame.
#include "app/Main.h"

#include "app/Application.h"
#include "app/ImageList.h"
#include "app/OpenDialog.h"
#include "shell/TMdiTabs_class.h"

#include "MainFormFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainForm : public TMainFormFixture {
protected:
    static void SetUpTestSuite()
    {
        static const bool german = InstallGermanTranslations(*QCoreApplication::instance());
        ASSERT_TRUE(german);
    }

    QMdiSubWindow* AddWindow(const QString& name)
    {
        auto* window = new TTabedMdiChild;
        window->setWidget(new QLabel(name));
        window->setAttribute(Qt::WA_DeleteOnClose);
        m_form->MdiArea()->addSubWindow(window);
        window->show();
        window->SetTabName(name);
        m_form->MdiTabs()->AddMdiChild(window);
        return window;
    }

    static QStringList Texts(const QList<QAction*>& actions)
    {
        QStringList texts;
        for (const QAction* action : actions) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return texts;
    }

    QList<QAction*> WindowCommands() const
    {
        return {m_form->WindowCascade2(), m_form->WindowTileHorizontal2(), m_form->WindowTileVertical2(),
                m_form->WindowMinimizeAll2()};
    }

};

TEST_F(MainForm, ActionTable)
{
    struct Row {
        QAction* action;
        const char* category;
        const char* caption;
        const char* shortcut;  // as the menus show it
        bool icon;
        const char* toolTip;   // empty: no hint of its own
        const char* statusTip;
    };
    const Row rows[] = {
        {m_form->EditCopy2(), "Bearbeiten", "&Kopieren", "Strg+C", true, "Kopieren",
         "Markiertes Objekt in die Zwischenablage kopieren"},
        {m_form->EditSelectAll1(), "Bearbeiten", "Alles &markieren", "Strg+A", false, "Alles markieren",
         "Markiert das gesamte Dokument"},
        {m_form->WindowCascade2(), "Fenster", "Ü&berlappend", "", true, "Überlappend", "Überlappend"},
        {m_form->WindowTileHorizontal2(), "Fenster", "Hori&zontal anordnen", "", true, "Horizontal anordnen",
         "Horizontal anordnen"},
        {m_form->WindowTileVertical2(), "Fenster", "&Vertikal anordnen", "", true, "Vertikal anordnen",
         "Vertikal anordnen"},
        {m_form->WindowMinimizeAll2(), "Fenster", "&Alle verkleinern", "", false, "Alle verkleinern",
         "Alle verkleinern"},
        {m_form->FileOpen2(), "Datei", "Ö&ffnen...", "Strg+O", true, "Öffnen", "Vorhandene Datei öffnen"},
        {m_form->FileExit2(), "Datei", "&Beenden", "Strg+Q", true, "Beenden", "Anwendung beenden"},
        {m_form->FileClose(), "Datei", "Schie&ßen", "Strg+W", false, "", ""},
        {m_form->HelpAbout(), "Hilfe", "Info...", "", true, "", ""},
        {m_form->EditFind(), "Bearbeiten", "Suchen...", "Strg+F", true, "", ""},
        {m_form->ViewWordWrap(), "Ansicht", "Zeilenumbruch", "", false, "", ""},
        {m_form->ViewSaveFormPos(), "Ansicht", "Fensterposition merken", "", false, "", ""},
        {m_form->EditFindNext(), "Bearbeiten", "&Weitersuchen", "F3", false, "Weitersuchen",
         "Sucht den letzten Suchbegriff weiter nach unten"},
        {m_form->EditFindPrevious(), "Bearbeiten", "&Rückwärts weitersuchen", "Umschalt+F3", false,
         "Rückwärts weitersuchen", "Sucht den letzten Suchbegriff weiter nach oben"},
        {m_form->EditGotoLine(), "Bearbeiten", "&Gehe zu Zeile...", "Strg+G", false, "Gehe zu Zeile",
         "Setzt den Cursor auf die Zeile mit der eingegebenen Nummer"},
        {m_form->FileReload(), "Datei", "&Neu laden", "F5", false, "Neu laden",
         "Liest die Datei erneut ein und bleibt an derselben Stelle"},
        {m_form->WindowCloseAll(), "Fenster", "Alle &schließen", "Strg+Umschalt+W", false, "Alle schließen",
         "Schließt alle Dokumentfenster"},
    };
    ASSERT_EQ(m_form->Actions().size(), static_cast<qsizetype>(std::size(rows)));
    for (const Row& row : rows) {
        const QString caption = QString::fromUtf8(row.caption);
        SCOPED_TRACE(caption.toStdString());
        EXPECT_EQ(row.action->text(), caption);
        EXPECT_EQ(row.action->property("category").toString(), QString::fromUtf8(row.category));
        EXPECT_EQ(row.action->shortcut().toString(QKeySequence::NativeText), QString::fromUtf8(row.shortcut));
        EXPECT_EQ(!row.action->icon().isNull(), row.icon);
        EXPECT_EQ(row.action->statusTip(), QString::fromUtf8(row.statusTip));
        if (*row.toolTip != '\0') {
            EXPECT_EQ(row.action->toolTip(), QString::fromUtf8(row.toolTip));
        }
    }
    EXPECT_TRUE(m_form->ViewWordWrap()->isChecked());
    EXPECT_FALSE(m_form->ViewSaveFormPos()->isChecked());
    EXPECT_TRUE(m_form->WrapLines());
    EXPECT_FALSE(m_form->SaveFormPos());
}

TEST_F(MainForm, MenusAndToolbarInOrder)
{
    const QList<QAction*> menus = m_form->menuBar()->actions();
    EXPECT_EQ(Texts(menus), (QStringList{"&Datei", "&Bearbeiten", "&Ansicht", "&Fenster", "&Hilfe"}));
    const QList<QStringList> entries = {
        {"Ö&ffnen...", "Schie&ßen", "&Beenden"},
        {"&Kopieren", "Alles &markieren", "&Suchen..."},
        {"&Zeilenumbruch", "Fensterposition merken", "-", "&Kodierung", "&Vergrößern", "Ver&kleinern", "&Normalgröße"},
        {"Ü&berlappend", "Hori&zontal anordnen", "&Vertikal anordnen", "&Alle verkleinern"},
        {"&Info..."},
    };
    // Commands beyond these come after them, behind a separator.
    for (int i = 0; i < menus.size() && i < entries.size(); ++i) {
        const QStringList texts = Texts(menus[i]->menu()->actions());
        EXPECT_EQ(texts.mid(0, entries[i].size()), entries[i]);
        if (texts.size() > entries[i].size()) {
            EXPECT_EQ(texts[entries[i].size()], QStringLiteral("-")) << i;
        }
    }

    const QList<QAction*> buttons = m_form->ActionToolBar1()->actions();
    const QList<QAction*> expected = {m_form->FileOpen2(),      nullptr, m_form->EditCopy2(),
                                      m_form->EditFind(),       nullptr, m_form->WindowCascade2(),
                                      m_form->WindowTileHorizontal2(), m_form->WindowTileVertical2(),
                                      nullptr,                  m_form->HelpAbout()};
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
    QMenu* view = m_form->menuBar()->actions().at(2)->menu();
    QAction* wrapEntry = view->actions().at(0);
    EXPECT_TRUE(wrapEntry->isChecked());
    wrapEntry->trigger();
    EXPECT_FALSE(m_form->WrapLines());
    EXPECT_FALSE(m_form->ViewWordWrap()->isChecked());
    EXPECT_FALSE(wrapEntry->isChecked());

    QMenu* edit = m_form->menuBar()->actions().at(1)->menu();
    QAction* findEntry = edit->actions().at(2);
    EXPECT_EQ(findEntry->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+F"));
    EXPECT_EQ(findEntry->isEnabled(), m_form->EditFind()->isEnabled());
    AddWindow(QStringLiteral("a.pas"));
    m_form->UpdateActions();
    EXPECT_TRUE(findEntry->isEnabled());
}

TEST_F(MainForm, WordWrapTogglesItsSettingAndCheckMark)
{
    for (bool expected : {false, true, false}) {
        m_form->ViewWordWrap()->trigger();
        EXPECT_EQ(m_form->WrapLines(), expected);
        EXPECT_EQ(m_form->ViewWordWrap()->isChecked(), expected);
    }
}

TEST_F(MainForm, SaveFormPosTogglesItsSettingAndCheckMark)
{
    for (bool expected : {true, false}) {
        m_form->ViewSaveFormPos()->trigger();
        EXPECT_EQ(m_form->SaveFormPos(), expected);
        EXPECT_EQ(m_form->ViewSaveFormPos()->isChecked(), expected);
    }
}

TEST_F(MainForm, EnablingFollowsTheDocumentWindows)
{
    const auto expectWindowCommands = [this](bool enabled) {
        m_form->UpdateActions();
        EXPECT_EQ(m_form->FileClose()->isEnabled(), enabled);
        EXPECT_EQ(m_form->EditFind()->isEnabled(), enabled);
        for (const QAction* action : WindowCommands()) {
            EXPECT_EQ(action->isEnabled(), enabled) << action->text().toStdString();
        }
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
        expectWindowCommands(false);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_form->MdiTabs()->count(), 0);
}

TEST_F(MainForm, CloseWorksOnTheActiveWindow)
{
    QMdiSubWindow* first = AddWindow(QStringLiteral("a.pas"));
    QMdiSubWindow* second = AddWindow(QStringLiteral("b.pas"));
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
    const QRect area = m_form->MdiArea()->viewport()->rect();

    m_form->WindowTileHorizontal2()->trigger();
    for (QMdiSubWindow* window : windows) {
        EXPECT_EQ(window->width(), area.width());
        EXPECT_NEAR(window->height(), area.height() / 3, 1);
    }
    m_form->WindowTileVertical2()->trigger();
    for (QMdiSubWindow* window : windows) {
        EXPECT_EQ(window->height(), area.height());
        EXPECT_NEAR(window->width(), area.width() / 3, 1);
    }
    // The active window and its tab stay in step through arranging.
    m_form->WindowCascade2()->trigger();
    EXPECT_EQ(m_form->MdiTabs()->ActiveTab()->MdiChild(), m_form->MdiArea()->currentSubWindow());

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
    const QPoint stripTop = strip->mapTo(m_form.get(), QPoint(0, 0));
    const QPoint areaTop = m_form->MdiArea()->mapTo(m_form.get(), QPoint(0, 0));
    EXPECT_GE(stripTop.y(), m_form->ActionToolBar1()->geometry().bottom());
    EXPECT_EQ(areaTop.y(), stripTop.y() + 25);
}

TEST_F(MainForm, StatusBarShowsTheLongHint)
{
    QStatusTipEvent tip(m_form->FileOpen2()->statusTip());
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
    EXPECT_EQ(model->nameFilters(), (QStringList{"*.pas", "*.dpr", "*.dpk", "*.inc", "*.dfm", "*.nfm", "*.frm"}));

    // What the file-type box does when the user picks another entry.
    const QString forms = dialog.nameFilters().at(2);
    dialog.selectNameFilter(forms);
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
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(buttons, nullptr);

    edit->setText(QStringLiteral("missing.pas"));
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles(), QStringList{dir.filePath(QStringLiteral("missing.pas"))});

    dialog.setResult(QDialog::Rejected);
    edit->setText(QStringLiteral("sub"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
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
                painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(painted, 30) << "picture " << i << " is nearly empty";
    }
    EXPECT_TRUE(ImageListIcon(kImageCount).isNull());
}

} // namespace
