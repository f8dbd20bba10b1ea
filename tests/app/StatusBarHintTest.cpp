// The status bar shows the hint of what is under the pointer only while it is there:
// leaving a toolbar button or a tab, or a tab going away under the pointer, clears it.
#include "shell/ChildWin.h"
#include "shell/TMdiTabs_class.h"
#include "view/TextView.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include "MainFormFixture.h"

#include <utility>
#include <vector>

namespace {

class StatusBarHint : public TMainFormFixture {
protected:
    void SetUp() override
    {
        TMainFormFixture::SetUp();
        QApplication::setActiveWindow(m_form.get());
        m_paths = {Write("Unit1.pas", "unit Unit1;"), Write("Unit2.pas", "unit Unit2;"), Write("Unit3.pas", "unit Unit3;")};
        m_form->OpenDocuments(m_paths);
    }

    QString Shown() const { return m_form->statusBar()->currentMessage(); }
    TMdiTabs* Strip() const { return m_form->MdiTabs(); }
    QPoint TabCentre(int index) const { return Strip()->tabRect(index).center(); }
    QPoint BesideTheTabs() const
    {
        const QRect last = Strip()->tabRect(Strip()->count() - 1);
        return {(last.right() + Strip()->width()) / 2, last.center().y()};
    }
    // A spot of the toolbar that is no button.
    QPoint EmptyToolbar() const
    {
        QToolBar* bar = m_form->ActionToolBar1();
        return {bar->width() - 5, bar->height() / 2};
    }
    QWidget* Button(QAction* action) const { return m_form->ActionToolBar1()->widgetForAction(action); }

    QStringList m_paths;
};

TEST_F(StatusBarHint, LeavingAButtonOrATabClearsIt)
{
    // From a button to a bare part of the toolbar, of the strip, of the status bar.
    const std::vector<std::pair<QWidget*, QPoint>> bareSpots = {
        {m_form->ActionToolBar1(), EmptyToolbar()},
        {Strip(), BesideTheTabs()},
        {m_form->statusBar(), QPoint(5, 5)},
    };
    for (const auto& [widget, spot] : bareSpots) {
        SCOPED_TRACE(widget->objectName().toStdString());
        QTest::mouseMove(Button(m_form->FileOpen2()), Button(m_form->FileOpen2())->rect().center());
        EXPECT_EQ(Shown(), QStringLiteral("Vorhandene Datei öffnen"));
        QTest::mouseMove(widget, spot);
        EXPECT_EQ(Shown(), QString());
    }

    QTest::mouseMove(Strip(), TabCentre(0));
    EXPECT_EQ(Shown(), m_paths[0]);
    QTest::mouseMove(Strip(), BesideTheTabs());
    EXPECT_EQ(Shown(), QString());
    QTest::mouseMove(Strip(), TabCentre(0));
    EXPECT_EQ(Shown(), m_paths[0]);
    QTest::mouseMove(Strip(), TabCentre(1));
    EXPECT_EQ(Shown(), m_paths[1]);
    QTest::mouseMove(m_form->ActionToolBar1(), EmptyToolbar());
    EXPECT_EQ(Shown(), QString());
    // Coming back beside the tabs shows nothing, not the tab seen last.
    QTest::mouseMove(Strip(), BesideTheTabs());
    EXPECT_EQ(Shown(), QString());
}

TEST_F(StatusBarHint, ATabThatGoesUnderThePointerTakesItsPathAlong)
{
    // Closed with a middle click: the tab that moves under the pointer shows its own path.
    QTest::mouseMove(Strip(), TabCentre(1));
    EXPECT_EQ(Shown(), m_paths[1]);
    QTest::mouseClick(Strip(), Qt::MiddleButton, Qt::NoModifier, TabCentre(1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(Shown(), m_paths[2]);

    // The last tab goes and nothing takes its place.
    QTest::mouseClick(Strip(), Qt::MiddleButton, Qt::NoModifier, TabCentre(1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(Shown(), QString());
    // Nor does the closed window's path come back when the pointer enters the strip again.
    QTest::mouseMove(m_form->ActionToolBar1(), EmptyToolbar());
    QTest::mouseMove(Strip(), BesideTheTabs());
    EXPECT_EQ(Shown(), QString());
}

TEST_F(StatusBarHint, AButtonThatTurnsOffUnderThePointerTakesItsHintAlong)
{
    QWidget* cascade = Button(m_form->WindowCascade2());
    QTest::mouseMove(cascade, cascade->rect().center());
    EXPECT_EQ(Shown(), QStringLiteral("Überlappend"));
    QTest::keyClick(m_form->ActiveMdiChild()->Editor(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_FALSE(m_form->WindowCascade2()->isEnabled());
    EXPECT_EQ(Shown(), QString());
}

TEST_F(StatusBarHint, AMenuEntryHintGoesWithTheMenu)
{
    // The pointer rests on the status bar; the keys pick the entry.
    QTest::mouseMove(m_form->statusBar(), QPoint(5, 5));
    QTest::keyClick(m_form.get(), Qt::Key_D, Qt::AltModifier);
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    if (menu->activeAction() != m_form->FileOpen2()) {
        QTest::keyClick(menu, Qt::Key_Down);
    }
    ASSERT_EQ(menu->activeAction(), m_form->FileOpen2());
    EXPECT_EQ(Shown(), QStringLiteral("Vorhandene Datei öffnen"));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::keyClick(m_form->menuBar(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(Shown(), QString());
}

} // namespace
