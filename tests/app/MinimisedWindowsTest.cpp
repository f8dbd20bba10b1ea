// Minimised document windows: captioned with their file name so they can be told apart,
// and brought back by their tab or their entry in the window menu.
#include "shell/ChildWin.h"
#include "shell/TMdiTabs_class.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "MainFormFixture.h"

namespace {

// Every test starts with three documents open and minimised, then brings windows back by a direct
// call, a tab click or the window menu, and checks what changed. SetUp keeps the paths in m_paths
// in opening order, so one index names the same document in m_paths, in Children() and in the tab
// bar. Captions() reads the titles in that same order.
class MinimisedWindows : public TMainFormFixture {
protected:
    void SetUp() override
    {
        TMainFormFixture::SetUp();
        QApplication::setActiveWindow(m_form.get());
        m_paths = {Write("Unit1.pas", "unit Unit1;"), Write("Unit2.pas", "unit Unit2;"),
                   Write("Form1.dfm", "object Form1: TForm1\nend")};
        m_form->OpenDocuments(m_paths);
        m_form->WindowMinimizeAll2()->trigger();
        QApplication::processEvents();
    }

    void ClickTab(int index)
    {
        // tabRect gives the tab's place in the tab bar's own coordinates, which mouseClick expects
        // because the bar is the widget it clicks.
        QTest::mouseClick(m_form->MdiTabs(), Qt::LeftButton, Qt::NoModifier,
                          m_form->MdiTabs()->tabRect(index).center());
        QApplication::processEvents();
    }

    QStringList Captions() const
    {
        QStringList captions;
        for (const TMDIChild* child : Children()) {
            captions << child->windowTitle();
        }
        return captions;
    }

    QStringList m_paths;
};

TEST_F(MinimisedWindows, ShowTheirFileNameAndTheirPathAgainWhenRestored)
{
    for (const TMDIChild* child : Children()) {
        EXPECT_TRUE(child->isMinimized());
    }
    // While minimised, a window shows the bare file name; m_paths[1], by contrast, holds the full
    // path.
    EXPECT_EQ(Captions(), (QStringList{"Unit1.pas", "Unit2.pas", "Form1.dfm"}));
    Children().at(1)->showNormal();
    EXPECT_EQ(Captions(), (QStringList{"Unit1.pas", m_paths[1], "Form1.dfm"}));
    // The path stays when maximised, so the caption depends on being minimised or not, rather than
    // on being in the normal state.
    Children().at(1)->showMaximized();
    EXPECT_EQ(Captions(), (QStringList{"Unit1.pas", m_paths[1], "Form1.dfm"}));
    Children().at(1)->showMinimized();
    EXPECT_EQ(Captions(), (QStringList{"Unit1.pas", "Unit2.pas", "Form1.dfm"}));
}

TEST_F(MinimisedWindows, ClickingTheTabRestoresTheWindow)
{
    // The active tab too: a click on it must not leave its window minimised.
    for (const int index : {0, 2, 2}) {
        SCOPED_TRACE(index);
        ClickTab(index);
        const TMDIChild* child = Children().at(index);
        EXPECT_FALSE(child->isMinimized());
        EXPECT_EQ(m_form->ActiveMdiChild(), child);
        EXPECT_EQ(child->windowTitle(), m_paths[index]);
        // Without minimising again, the second pass over index 2 would find its window already
        // open and prove nothing.
        Children().at(index)->showMinimized();
        QApplication::processEvents();
    }
}

TEST_F(MinimisedWindows, PickingTheWindowInTheWindowMenuRestoresIt)
{
    QTest::keyClick(m_form.get(), Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Entries are picked by a number counted from 1, so key 2 is index 1 in Children().
    QTest::keyClick(menu, Qt::Key_2);
    QApplication::processEvents();
    EXPECT_FALSE(Children().at(1)->isMinimized());
    EXPECT_EQ(m_form->ActiveMdiChild(), Children().at(1));
}

} // namespace
