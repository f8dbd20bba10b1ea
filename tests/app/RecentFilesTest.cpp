// "Zuletzt geöffnet": what the main window records when files open, and the menu that reopens them.
#include "MainFormFixture.h"

#include "shell/ViewerSettings.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "TestFiles.h"

#include <memory>

namespace {

// A config folder of its own, so the list starts empty and other tests never see it.
class RecentFiles : public TMainFormFixture {
protected:
    void BeforeCreate() override { UseOwnConfigFolder(); }
    using TMainFormFixture::Write;
    // For tests that don't care about the content. Declaring this overload would hide the base
    // class's two-argument Write, hence the using declaration above.
    QString Write(const std::string& name) { return Write(name, "begin end."); }

    // Opens the submenu the way the mouse does and gives the captions of its entries.
    QStringList ShowRecentMenu()
    {
        QMenu* menu = m_form->FileRecentMenu();
        // popup returns at once, unlike exec, so the test goes on while the menu stays open. The
        // entries are read only after the events have run, when the menu has been shown.
        menu->popup(m_form->mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        QStringList captions;
        for (const QAction* entry : menu->actions()) {
            // Folds the enabled state into the caption, so one list comparison checks texts, order
            // and greying together: a disabled "(leer)" becomes "grey:(leer)".
            captions << (entry->isEnabled() ? QString() : QStringLiteral("grey:")) + entry->text();
        }
        return captions;
    }

};

TEST_F(RecentFiles, SitsInTheFileMenuAfterItsOwnEntries)
{
    const QList<QAction*> entries = m_form->menuBar()->actions().front()->menu()->actions();
    // Guards the reads up to index 6 below.
    ASSERT_GE(entries.size(), 7);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Ö&ffnen..."));
    EXPECT_EQ(entries[2]->text(), QStringLiteral("&Beenden"));
    EXPECT_TRUE(entries[3]->isSeparator());
    EXPECT_EQ(entries[4], m_form->FileOpenFolder());
    EXPECT_EQ(entries[5], m_form->FileReload());
    EXPECT_EQ(entries[6]->menu(), m_form->FileRecentMenu());
    EXPECT_FALSE(entries[6]->statusTip().isEmpty());
    EXPECT_EQ(ShowRecentMenu(), QStringList{QStringLiteral("grey:(leer)")});
}

TEST_F(RecentFiles, OpenedFilesAreListedNewestFirstAndMissingOnesGreyed)
{
    const QString a = Write("a.pas");
    const QString b = Write("b&c.pas");
    m_form->OpenDocuments({a, b, QString::fromStdString((m_dir / "missing.pas").string())});
    // Removed only after it was opened, so the path is already recorded, unlike missing.pas, which
    // did not exist at any time.
    std::filesystem::remove(a.toStdString());

    // A single & in a menu caption marks the next character as its key, so "b&c.pas" has to appear
    // as "b&&c.pas". The & in front of the number is meant as such a mark and stays single.
    const QString shownB = QString(b).replace(u'&', QStringLiteral("&&"));
    EXPECT_EQ(ShowRecentMenu(), (QStringList{QStringLiteral("&1 ") + shownB, QStringLiteral("grey:&2 ") + a}))
        << "a missing file is not recorded when opened, one that went missing later stays greyed";

    // Another run finds the same list.
    m_form.reset();
    m_form = std::make_unique<TMainForm>();
    // The stored list holds the plain paths: no doubled &, no numbers, and a.pas still in it
    // although its file is gone.
    EXPECT_EQ(m_form->ViewerSettings()->RecentFiles(), (QStringList{b, a}));
}

TEST_F(RecentFiles, TheEntrysNumberKeyReopensTheFile)
{
    const QString a = Write("a.pas");
    const QString b = Write("b.pas");
    m_form->OpenDocuments({a, b});
    for (QMdiSubWindow* window : m_form->MdiChildren()) {
        window->close();
    }
    // Closed child windows are deleted through the event queue; without this flush they could
    // still be counted in the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_form->MdiChildCount(), 0);

    // The number keys work only while the menu is open. b.pas was opened last and has 1, so a.pas
    // is reached with 2.
    ShowRecentMenu();
    QTest::keyClick(m_form->FileRecentMenu(), Qt::Key_2);
    QApplication::processEvents();
    ASSERT_EQ(m_form->MdiChildCount(), 1);
    EXPECT_EQ(m_form->MdiChildren().front()->windowTitle(), a);
    EXPECT_EQ(m_form->ViewerSettings()->RecentFiles(), (QStringList{a, b})) << "reopening moves it to the front";
}

} // namespace
