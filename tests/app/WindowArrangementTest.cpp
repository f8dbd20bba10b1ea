// Cascading the document windows from the toolbar: large windows one title bar apart,
// the active one on top of the pile, minimised windows left where they are.
#include "shell/ChildWin.h"
#include "shell/TMdiTabs_class.h"

#include <QApplication>
#include <QMdiArea>
#include <QStyle>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include "MainFormFixture.h"

namespace {

class WindowArrangement : public TMainFormFixture {
protected:
    void SetUp() override
    {
        TMainFormFixture::SetUp();
        QApplication::setActiveWindow(m_form.get());
    }

    void OpenSeven()
    {
        for (const char* name : {"a.pas", "b.pas", "c.pas", "d.pas", "e.pas", "f.pas", "g.pas"}) {
            m_form->OpenDocuments({Write(name, name)});
        }
    }

    void ClickTab(int index)
    {
        QTest::mouseClick(m_form->MdiTabs(), Qt::LeftButton, Qt::NoModifier,
                          m_form->MdiTabs()->tabRect(index).center());
        QApplication::processEvents();
    }

    void ClickCascade()
    {
        QWidget* button = m_form->ActionToolBar1()->widgetForAction(m_form->WindowCascade2());
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    QRect Area() const { return m_form->MdiArea()->viewport()->rect(); }

    // The window drawn at a point of the frame, whichever lies on top there.
    QMdiSubWindow* WindowAt(QPoint point) const
    {
        for (QWidget* widget = m_form->MdiArea()->viewport()->childAt(point); widget != nullptr;
             widget = widget->parentWidget()) {
            if (auto* window = qobject_cast<QMdiSubWindow*>(widget)) {
                return window;
            }
        }
        return nullptr;
    }

    static int TitleBarHeight(const QMdiSubWindow* window)
    {
        return window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    }
};

TEST_F(WindowArrangement, CascadeMakesLargeWindowsWithTheActiveOneOnTop)
{
    m_form->resize(1200, 800);
    OpenSeven();
    ClickTab(2);
    QMdiSubWindow* active = m_form->MdiArea()->activeSubWindow();
    ASSERT_EQ(active, Children().at(2));

    ClickCascade();
    const QList<QMdiSubWindow*> history = m_form->MdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
    ASSERT_EQ(history.size(), 7);
    ASSERT_EQ(history.last(), active);
    const QRect area = Area();
    // Least recently active at the top left, each next one a title bar further, all one size.
    for (qsizetype i = 0; i < history.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(history[i]->size(), history.first()->size());
        if (i > 0) {
            const QPoint step = history[i]->pos() - history[i - 1]->pos();
            EXPECT_EQ(step.x(), step.y());
            EXPECT_GE(step.y(), TitleBarHeight(history[i]));
        }
    }
    EXPECT_EQ(history.first()->pos(), area.topLeft());
    // As large as the frame allows: the last of the pile reaches its bottom right corner.
    EXPECT_EQ(active->geometry().bottomRight(), area.bottomRight());
    EXPECT_GT(active->width(), area.width() * 3 / 4);
    EXPECT_GT(active->height(), area.height() * 3 / 4);
    // On top, still active, its tab selected.
    EXPECT_EQ(WindowAt(active->geometry().center()), active);
    EXPECT_EQ(WindowAt(area.topLeft() + QPoint(2, 2)), history.first());
    EXPECT_EQ(m_form->MdiArea()->activeSubWindow(), active);
    EXPECT_EQ(m_form->MdiTabs()->ActiveTab()->MdiChild(), active);
}

TEST_F(WindowArrangement, CascadeInASmallFrameStartsNewPilesAndLeavesMinimisedWindows)
{
    m_form->resize(500, 400);
    OpenSeven();
    Children().at(0)->showMinimized();
    const QRect minimised = Children().at(0)->geometry();
    ClickTab(4);
    QMdiSubWindow* active = m_form->MdiArea()->activeSubWindow();

    ClickCascade();
    EXPECT_EQ(Children().at(0)->geometry(), minimised);
    EXPECT_TRUE(Children().at(0)->isMinimized());
    const QRect area = Area();
    for (qsizetype i = 1; i < Children().size(); ++i) {
        SCOPED_TRACE(i);
        const QRect window = Children().at(i)->geometry();
        EXPECT_TRUE(area.contains(window));
        EXPECT_FALSE(window.intersects(minimised));
        // Never squeezed below two thirds of the frame, however many windows there are.
        EXPECT_GE(window.height(), (area.height() - minimised.height()) * 2 / 3);
    }
    EXPECT_EQ(WindowAt(active->geometry().center()), active);
    EXPECT_EQ(m_form->MdiArea()->activeSubWindow(), active);
}

} // namespace
