// The mouse on the tab strip: a middle click closes the tab's window, a double click
// beside the tabs asks for files to open.
#include "shell/ChildWin.h"
#include "shell/TMdiTabs_class.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "MainFormFixture.h"

namespace {

class TabStripMouse : public TMainFormFixture {
protected:
    TMdiTabs* Strip() const { return m_form->MdiTabs(); }

    void MiddleClickTab(int index)
    {
        QTest::mouseClick(Strip(), Qt::MiddleButton, Qt::NoModifier, Strip()->tabRect(index).center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Double clicks at the point and reports whether a file dialog came up; closes it unanswered.
    bool OpenDialogAfterDoubleClick(QPoint point)
    {
        bool shown = false;
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->reject();
            }
        });
        QTest::mouseDClick(Strip(), Qt::LeftButton, Qt::NoModifier, point);
        // QTest's double click ends with the button held; a real one lets it go.
        QTest::mouseRelease(Strip(), Qt::LeftButton, Qt::NoModifier, point);
        QApplication::processEvents();
        return shown;
    }

    QPoint BesideTheTabs() const
    {
        const QRect last = Strip()->tabRect(Strip()->count() - 1);
        return {(last.right() + Strip()->width()) / 2, last.center().y()};
    }
};

TEST_F(TabStripMouse, MiddleClickClosesTheClickedWindowNotTheActiveOne)
{
    m_form->OpenDocuments({Write("a.pas", "a"), Write("b.pas", "b"), Write("c.pas", "c")});
    ASSERT_EQ(Strip()->currentIndex(), 2);

    MiddleClickTab(0);
    EXPECT_EQ(TabNames(), (QStringList{"b.pas", "c.pas"}));
    EXPECT_EQ(m_form->MdiChildCount(), 2);
    EXPECT_EQ(m_form->ActiveMdiChild(), Children().at(1));

    MiddleClickTab(1);
    EXPECT_EQ(TabNames(), QStringList{"b.pas"});
    EXPECT_EQ(m_form->ActiveMdiChild(), Children().at(0));
}

TEST_F(TabStripMouse, MiddleClickBesideTheTabsClosesNothing)
{
    m_form->OpenDocuments({Write("a.pas", "a")});
    QTest::mouseClick(Strip(), Qt::MiddleButton, Qt::NoModifier, BesideTheTabs());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TabNames(), QStringList{"a.pas"});
}

TEST_F(TabStripMouse, DoubleClickBesideTheTabsOpensTheOpenDialogButNotOnATab)
{
    m_form->OpenDocuments({Write("a.pas", "a"), Write("b.pas", "b")});
    ASSERT_GT(Strip()->width(), Strip()->tabRect(1).right() + 20);

    EXPECT_TRUE(OpenDialogAfterDoubleClick(BesideTheTabs()));
    EXPECT_FALSE(OpenDialogAfterDoubleClick(Strip()->tabRect(0).center()));
    EXPECT_EQ(m_form->MdiChildCount(), 2);
}

} // namespace
