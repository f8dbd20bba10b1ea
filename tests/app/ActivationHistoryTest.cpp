// Which document window comes to the front when the active one closes or the reader
// switches windows by key: the one active before it, as a multiple-document frame does.
#include "shell/ChildWin.h"
#include "shell/TMdiTabs_class.h"
#include "view/TextView.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include "MainFormFixture.h"

namespace {

class ActivationHistory : public TMainFormFixture {
protected:
    void SetUp() override
    {
        TMainFormFixture::SetUp();
        QApplication::setActiveWindow(m_form.get());
        m_form->OpenDocuments({Write("a.pas", "a"), Write("b.pas", "b"), Write("c.pas", "c"), Write("d.pas", "d")});
    }

    static void Settle()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    void ClickTab(const QString& name)
    {
        TMdiTabs* strip = m_form->MdiTabs();
        const int index = static_cast<int>(TabNames().indexOf(name));
        ASSERT_GE(index, 0) << name.toStdString();
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->tabRect(index).center());
        Settle();
    }

    QWidget* FocusedView() const { return m_form->ActiveMdiChild()->Editor(); }

    void CloseWithKey()
    {
        QTest::keyClick(FocusedView(), Qt::Key_W, Qt::ControlModifier);
        Settle();
    }

    // Ctrl+Tab with Ctrl let go after it.
    void SwitchWithKey()
    {
        QWidget* view = FocusedView();
        QTest::keyPress(view, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(view, Qt::Key_Control, Qt::NoModifier);
        Settle();
    }

    // The active window's name, checked against the strip's active tab.
    QString Active() const
    {
        const TMDIChild* child = m_form->ActiveMdiChild();
        const TMdiTab* tab = m_form->MdiTabs()->ActiveTab();
        if (child == nullptr || tab == nullptr || tab->MdiChild() != child) {
            return QStringLiteral("(strip and frame disagree)");
        }
        return child->TabName();
    }
};

TEST_F(ActivationHistory, ClosingTheActiveWindowGoesBackToTheOneActiveBefore)
{
    ClickTab(QStringLiteral("b.pas"));
    ClickTab(QStringLiteral("d.pas"));
    ClickTab(QStringLiteral("a.pas"));
    // Most recent first: a, d, b, c.
    CloseWithKey();
    EXPECT_EQ(Active().toStdString(), "d.pas");
    CloseWithKey();
    EXPECT_EQ(Active().toStdString(), "b.pas");
    CloseWithKey();
    EXPECT_EQ(Active().toStdString(), "c.pas");
    EXPECT_EQ(TabNames(), QStringList{"c.pas"});
}

TEST_F(ActivationHistory, CtrlTabFollowsTheSameHistory)
{
    ClickTab(QStringLiteral("b.pas"));
    // Most recent first: b, d, c, a. One press goes back to the window before.
    SwitchWithKey();
    EXPECT_EQ(Active().toStdString(), "d.pas");
    SwitchWithKey();
    EXPECT_EQ(Active().toStdString(), "b.pas");
    ClickTab(QStringLiteral("c.pas"));
    SwitchWithKey();
    EXPECT_EQ(Active().toStdString(), "b.pas");
}

} // namespace
