// Opening documents through the main window: order, activation, word wrap and the failure paths.
#include "app/Main.h"

#include "highlight/PasHighlighter.h"
#include "platform/Exceptions.h"
#include "shell/ChildWin.h"
#include "shell/TMdiTabs_class.h"
#include "view/TextView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include "MainFormFixture.h"
#include "TestFiles.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The tests open files through OpenDocuments and read the result from the document windows, their
// tabs, the actions and the status bar. Files are written into the fixture's folder, and
// Children() and TabNames() list the outcome in opening order. Closing a window only asks for its
// deletion, so a test that needs it gone delivers the DeferredDelete events itself after close().
// The failure tests differ: a missing file raises nothing, while one that exists but can't be
// opened throws EFOpenError out of OpenDocuments.
class OpenDocument : public TMainFormFixture {
protected:
    // A path that exists but that no one can open, root included.
    QString Socket(const std::string& name) { return QString::fromStdString(TestFiles::MakeSocket(m_dir / name)); }
};

TEST_F(OpenDocument, ThreeFilesOpenInOrderAndTheLastIsActive)
{
    const QStringList paths = {Write("one.pas", "unit One;\r\n"), Write("two.inc", "a\nb\nc"),
                               Write("three", "x")};
    m_form->OpenDocuments(paths);

    const QList<TMDIChild*> children = Children();
    ASSERT_EQ(children.size(), 3);
    EXPECT_EQ(TabNames(), (QStringList{"one.pas", "two.inc", "three"}));
    // The line break at the end of one.pas starts an empty last line, so its single line of text
    // counts as 2. The other two files end without a break and count 3 and 1.
    const int lineCounts[] = {2, 3, 1};
    for (int i = 0; i < 3; ++i) {
        TMDIChild* child = children[i];
        EXPECT_EQ(child->windowTitle(), paths[i]);
        EXPECT_EQ(child->Hint(), paths[i]);
        EXPECT_EQ(child->Editor()->Lines().Count(), lineCounts[i]);
        // The Pascal highlighter is used for .inc and for a name without an extension too.
        EXPECT_EQ(child->Editor()->Highlighter(), child->PasHighlighter());
        EXPECT_EQ(m_form->MdiTabs()->Tab(i)->Hint(), paths[i]);
    }
    EXPECT_EQ(m_form->MdiArea()->currentSubWindow(), children[2]);
    EXPECT_EQ(m_form->MdiTabs()->currentIndex(), 2);
}

TEST_F(OpenDocument, TheSameFileTwiceGivesTwoWindows)
{
    const QString path = Write("twice.pas", "begin end.");
    m_form->OpenDocuments({path, path});
    const QList<TMDIChild*> children = Children();
    ASSERT_EQ(children.size(), 2);
    // Two editors mean two independent views of the file, so closing one must leave the other's
    // text in place, which the last check confirms.
    EXPECT_NE(children[0]->Editor(), children[1]->Editor());
    EXPECT_EQ(TabNames(), (QStringList{"twice.pas", "twice.pas"}));
    children[0]->close();
    // No event loop runs here to delete the closed window, so its deletion is carried out by hand
    // before the tabs and children are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TabNames(), QStringList{"twice.pas"});
    EXPECT_EQ(Children().at(0)->Editor()->Lines().Count(), 1);
}

TEST_F(OpenDocument, WordWrapFollowsTheMainWindowForOpenAndNewWindows)
{
    m_form->OpenDocuments({Write("a.pas", "a"), Write("b.pas", "b")});
    for (TMDIChild* child : Children()) {
        EXPECT_TRUE(child->Editor()->WordWrap());
    }
    m_form->ViewWordWrap()->trigger();
    for (TMDIChild* child : Children()) {
        EXPECT_FALSE(child->Editor()->WordWrap());
    }
    // The window opened while wrapping is off must start with it off, and the next trigger must
    // then reach it together with the two older ones.
    m_form->OpenDocuments({Write("c.pas", "c")});
    EXPECT_FALSE(Children().at(2)->Editor()->WordWrap());
    m_form->ViewWordWrap()->trigger();
    for (TMDIChild* child : Children()) {
        EXPECT_TRUE(child->Editor()->WordWrap());
    }
}

TEST_F(OpenDocument, AMissingFileGivesAnEmptyLabelledWindow)
{
    const QString missing = Path("gone.pas");
    // The missing file comes first, so the second window shows that the selection goes on after
    // it.
    m_form->OpenDocuments({missing, Write("after.pas", "x")});
    const QList<TMDIChild*> children = Children();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0]->windowTitle(), missing);
    EXPECT_EQ(children[0]->Hint(), missing);
    EXPECT_EQ(children[0]->TabName(), QStringLiteral("gone.pas"));
    EXPECT_EQ(children[0]->Editor()->Lines().Count(), 0);
    // A file that was read gets the Pascal highlighter; here none is set, although the name ends
    // in .pas.
    EXPECT_EQ(children[0]->Editor()->Highlighter(), nullptr);
    EXPECT_EQ(TabNames(), (QStringList{"gone.pas", "after.pas"}));
}

TEST_F(OpenDocument, AnUnopenableFileStopsTheSelectionAndLeavesAnEmptyWindow)
{
    const QString socket = Socket("locked.pas");
    const QStringList paths = {Write("first.pas", "a"), socket, Write("never.pas", "b")};
    try {
        m_form->OpenDocuments(paths);
        FAIL() << "no error raised";
    } catch (const EFOpenError& error) {
        // "Datei " has 6 characters, so the path's length plus 6 cuts off just the start of the
        // message. The reason at its end is left out of the comparison.
        EXPECT_EQ(QString::fromStdString(error.Message()).left(socket.size() + 6), QStringLiteral("Datei ") + socket);
        EXPECT_NE(error.Message().find(" kann nicht geöffnet werden. "), std::string::npos);
    }
    const QList<TMDIChild*> children = Children();
    // The window for the failing file is already there when the error leaves OpenDocuments, and
    // never.pas is not reached, so two of the three paths have windows.
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(TabNames(), (QStringList{"first.pas", "locked.pas"}));
    EXPECT_EQ(children[1]->Editor()->Lines().Count(), 0);
    EXPECT_EQ(children[1]->Editor()->Highlighter(), nullptr);
    EXPECT_TRUE(children[1]->isVisible());
}

TEST_F(OpenDocument, CopyAndSelectAllFollowTheFocusedView)
{
    m_form->OpenDocuments({Write("a.pas", "alpha\r\nbeta")});
    TTextView* view = Children().at(0)->Editor();
    view->setFocus();
    // The enabled states are brought up to date by hand, so the checks don't depend on the
    // application becoming idle.
    m_form->UpdateActions();
    EXPECT_TRUE(m_form->EditSelectAll1()->isEnabled());
    EXPECT_FALSE(m_form->EditCopy2()->isEnabled());
    m_form->EditSelectAll1()->trigger();
    EXPECT_TRUE(view->SelAvail());
    m_form->UpdateActions();
    EXPECT_TRUE(m_form->EditCopy2()->isEnabled());

    // With the only document closed there is no view left to act on, so both actions must go off.
    m_form->FileClose()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_form->UpdateActions();
    EXPECT_FALSE(m_form->EditSelectAll1()->isEnabled());
    EXPECT_FALSE(m_form->EditCopy2()->isEnabled());
}

TEST_F(OpenDocument, CopyFollowsTheSelectionAndTheFocusAsTheyChange)
{
    m_form->OpenDocuments({Write("a.pas", "alpha"), Write("b.pas", "beta")});
    QApplication::setActiveWindow(m_form.get());
    TTextView* first = Children().at(0)->Editor();
    TTextView* second = Children().at(1)->Editor();
    second->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(second->hasFocus());
    // Unlike the test above, this one never calls UpdateActions: the action has to follow
    // selection and focus by itself.
    EXPECT_FALSE(m_form->EditCopy2()->isEnabled());

    // Shift and Right select the "b" of "beta"; Right alone then moves on and drops the selection.
    QTest::keyClick(second, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(m_form->EditCopy2()->isEnabled()) << "a selection made by keys";
    QTest::keyClick(second, Qt::Key_Right);
    EXPECT_FALSE(m_form->EditCopy2()->isEnabled()) << "the selection dropped";
    QTest::keyClick(second, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(m_form->EditCopy2()->isEnabled());

    // The second view keeps its whole text selected, so Copy going off shows that the focused view
    // decides, not just some selection in some window.
    m_form->MdiArea()->setActiveSubWindow(Children().at(0));
    first->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());
    EXPECT_FALSE(m_form->EditCopy2()->isEnabled()) << "the focused view has no selection";
    EXPECT_TRUE(m_form->EditSelectAll1()->isEnabled());
}

TEST_F(OpenDocument, ClosingADocumentWindowFreesIt)
{
    m_form->OpenDocuments({Write("a.pas", "a")});
    // QPointer turns null when its object is destroyed, so it can be tested safely after the
    // deletion. It is still set right after close(), which shows that the window outlives that
    // call.
    QPointer<TMDIChild> child = Children().at(0);
    child->close();
    EXPECT_FALSE(child.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    EXPECT_EQ(m_form->MdiTabs()->count(), 0);
}

} // namespace

namespace {

TEST_F(OpenDocument, HoveringADocumentWindowShowsItsPath)
{
    const QString path = Write("hover.pas", "x");
    m_form->OpenDocuments({path});
    // The event is sent straight to the window, so the test needs no real pointer movement. The
    // three points are the local, window and global positions.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(Children().at(0), &enter);
    EXPECT_EQ(m_form->statusBar()->currentMessage(), path);
}

} // namespace
