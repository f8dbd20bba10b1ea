// What the main window shows of its document windows: the active one's name in the title,
// and the list of them in the window menu.
#include "shell/ChildWin.h"
#include "shell/TMdiTabs_class.h"
#include "view/TextView.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "MainFormFixture.h"

namespace {

// Drives the main form with synthesized mouse and key input and checks that title, tab strip and
// window menu agree on which documents are open and which one is active. A test writes its files,
// opens them through OpenDocuments, changes the active window by tab, menu key or middle click,
// then reads the title, the menu entries or the counts. Closing needs one more step: pending
// deletions have to be delivered before anything is counted, which the closing helpers do.
class DocumentWindowList : public TMainFormFixture {
protected:
    void SetUp() override
    {
        TMainFormFixture::SetUp();
        // Shortcuts and menu mnemonics only fire in the active window, so without this the Alt+F
        // and Ctrl+Shift+W presses below would go nowhere.
        QApplication::setActiveWindow(m_form.get());
    }

    void ClickTab(int index)
    {
        QTest::mouseClick(m_form->MdiTabs(), Qt::LeftButton, Qt::NoModifier,
                          m_form->MdiTabs()->tabRect(index).center());
    }

    // Opens the window menu with its key and returns it, or nullptr when it did not open.
    QMenu* OpenWindowMenu()
    {
        QTest::keyClick(m_form.get(), Qt::Key_F, Qt::AltModifier);
        QApplication::processEvents();
        // The cast also yields nullptr when the open popup is not a QMenu, so callers assert on
        // the result before using it.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static void Settle()
    {
        QApplication::processEvents();
        // processEvents does not deliver deferred deletes when no event loop is running, so they
        // are sent explicitly; the pass after it handles whatever the deletions post.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    void CloseActiveWithMiddleClick()
    {
        // The index is read at the moment of the click, so repeated calls close one window after
        // another.
        QTest::mouseClick(m_form->MdiTabs(), Qt::MiddleButton, Qt::NoModifier,
                          m_form->MdiTabs()->tabRect(m_form->MdiTabs()->currentIndex()).center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

TEST_F(DocumentWindowList, TitleNamesTheActiveDocument)
{
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora"));

    m_form->OpenDocuments({Write("Unit1.pas", "unit Unit1;"), Write("Form1.dfm", "object Form1: TForm1\nend")});
    // The window opened last becomes the active one, hence the second file's name.
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora - Form1.dfm"));

    ClickTab(0);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora - Unit1.pas"));

    CloseActiveWithMiddleClick();
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora - Form1.dfm"));

    CloseActiveWithMiddleClick();
    EXPECT_EQ(m_form->MdiChildCount(), 0);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora"));
}

TEST_F(DocumentWindowList, WindowMenuListsTheWindowsAndItsKeysActivateOne)
{
    m_form->OpenDocuments({Write("Unit1.pas", "unit Unit1;"), Write("Unit2.pas", "unit Unit2;"),
                           Write("Form1.dfm", "object Form1: TForm1\nend")});

    QMenu* menu = OpenWindowMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    // Four arranging commands, a separator, Close All and three windows make nine; the windows
    // therefore start at index 6.
    ASSERT_EQ(entries.size(), 9);
    EXPECT_EQ(entries.mid(0, 4), (QList<QAction*>{m_form->WindowCascade2(), m_form->WindowTileHorizontal2(),
                                                  m_form->WindowTileVertical2(), m_form->WindowMinimizeAll2()}));
    EXPECT_TRUE(entries[4]->isSeparator());
    EXPECT_EQ(entries[5], m_form->WindowCloseAll());
    const QStringList names = {"&1 Unit1.pas", "&2 Unit2.pas", "&3 Form1.dfm"};
    for (int i = 0; i < 3; ++i) {
        // The key digit is the position counted from 1: i = 1 reads entry 7, "&2 Unit2.pas".
        EXPECT_EQ(entries[6 + i]->text(), names[i]);
        EXPECT_EQ(entries[6 + i]->isChecked(), i == 2) << i;
    }

    QTest::keyClick(menu, Qt::Key_2);
    QApplication::processEvents();
    // Key 2 stands for the second window, which is index 1 in the list of children.
    EXPECT_EQ(m_form->ActiveMdiChild(), Children().at(1));
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora - Unit2.pas"));

    menu = OpenWindowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().at(7)->isChecked());
    EXPECT_FALSE(menu->actions().at(8)->isChecked());
    QTest::keyClick(menu, Qt::Key_Escape);
}

TEST_F(DocumentWindowList, CloseAllClosesEveryWindowByMenuAndByKey)
{
    EXPECT_FALSE(m_form->WindowCloseAll()->isEnabled());
    EXPECT_FALSE(m_form->WindowCloseAll()->statusTip().isEmpty());

    m_form->OpenDocuments({Write("a.pas", "a"), Write("b.pas", "b")});
    EXPECT_TRUE(m_form->WindowCloseAll()->isEnabled());
    QMenu* menu = OpenWindowMenu();
    ASSERT_NE(menu, nullptr);
    // The key goes to the open menu, so it picks an entry by its mnemonic and not by a shortcut.
    QTest::keyClick(menu, Qt::Key_S);
    Settle();
    EXPECT_EQ(m_form->MdiChildCount(), 0);
    EXPECT_EQ(m_form->MdiTabs()->count(), 0);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora"));
    EXPECT_FALSE(m_form->WindowCloseAll()->isEnabled());

    m_form->OpenDocuments({Write("c.pas", "c"), Write("d.pas", "d")});
    // Sent to the editor, not the form, to show that the shortcut works while a document has the
    // focus.
    QTest::keyClick(m_form->ActiveMdiChild()->Editor(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(m_form->MdiChildCount(), 0);
}

} // namespace
