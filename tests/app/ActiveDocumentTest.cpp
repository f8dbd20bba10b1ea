// The active document: only the window in front reports through it, and it follows activation and closing.
#include "app/ActiveDocument.h"

#include "app/Main.h"
#include "shell/ChildWin.h"
#include "view/TextView.h"

#include "MainFormFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Runs the main form with two open files and counts what the active document signals while carets
// move and windows are switched or closed. SetUp opens a.pas and then b.pas, so m_b starts in
// front and m_a behind. The tests attach spies to the one TActiveDocument and act on the windows
// directly. Settle has to follow opening and closing, so that pending events are handled before
// anything is compared.
class ActiveDocument : public TMainFormFixture {
protected:
    void SetUp() override
    {
        TMainFormFixture::SetUp();
        QApplication::setActiveWindow(m_form.get());
        m_form->OpenDocuments({Write("a.pas", "unit A;\nend.\n"), Write("b.pas", "unit B;\nend.\n")});
        Settle();
        ASSERT_EQ(Children().size(), 2);
        m_a = Children()[0];
        m_b = Children()[1];
    }

    static void Settle()
    {
        QApplication::processEvents();
        // processEvents leaves deferred deletions undelivered here, so they are sent by hand; the
        // second pass takes what they post.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    TActiveDocument& Active() const { return *m_form->ActiveDocument(); }

    // The windows Changed named from now on, in order.
    std::shared_ptr<std::vector<TMDIChild*>> WatchChanges() const
    {
        // Shared with the lambda, because the connection lasts as long as the form and may add to
        // the list after the test has let go of it.
        auto named = std::make_shared<std::vector<TMDIChild*>>();
        QObject::connect(&Active(), &TActiveDocument::Changed, m_form.get(),
                         [named](TMDIChild* window) { named->push_back(window); });
        return named;
    }

    TMDIChild* m_a = nullptr;
    TMDIChild* m_b = nullptr;
};

TEST_F(ActiveDocument, PassesOnTheReportsOfTheWindowInFrontOnly)
{
    ASSERT_EQ(Active().Window(), m_b) << "the window opened last is in front";
    QSignalSpy caret(&Active(), &TActiveDocument::CaretMoved);
    QSignalSpy shown(&Active(), &TActiveDocument::DocumentShown);

    m_a->Editor()->SetCaretXY({3, 1});
    m_a->Reload();
    EXPECT_EQ(caret.count(), 0) << "a window behind is not followed";
    EXPECT_EQ(shown.count(), 0);

    m_b->Editor()->SetCaretXY({3, 1});
    EXPECT_EQ(caret.count(), 1);

    const auto changed = WatchChanges();
    m_form->MdiArea()->setActiveSubWindow(m_a);
    EXPECT_EQ(*changed, std::vector<TMDIChild*>{m_a});
    caret.clear();
    // The caret stood at {3, 1}, so this is a real move and a count of 0 means it was not passed
    // on.
    m_b->Editor()->SetCaretXY({2, 2});
    EXPECT_EQ(caret.count(), 0) << "the window that went behind is let go";
    m_a->Editor()->SetCaretXY({2, 2});
    EXPECT_EQ(caret.count(), 1);
    // The caret field, one of those that follow, shows the window in front.
    EXPECT_EQ(m_form->PositionLabel()->text(), QStringLiteral("Zeile 2, Spalte 2"));
}

TEST_F(ActiveDocument, FollowsTheWindowLeftInFrontWhenOneCloses)
{
    const auto changed = WatchChanges();
    m_b->close();
    Settle();
    ASSERT_FALSE(changed->empty());
    // Only the last report is compared; others may come before it during the close.
    EXPECT_EQ(changed->back(), m_a);
    EXPECT_EQ(Active().Window(), m_a);
    QSignalSpy caret(&Active(), &TActiveDocument::CaretMoved);
    m_a->Editor()->SetCaretXY({2, 1});
    EXPECT_EQ(caret.count(), 1);

    // Cleared so that the null below must come from closing the last window.
    changed->clear();
    m_a->close();
    Settle();
    ASSERT_FALSE(changed->empty());
    EXPECT_EQ(changed->back(), nullptr);
    EXPECT_EQ(Active().Window(), nullptr);
    EXPECT_TRUE(m_form->PositionLabel()->text().isEmpty()) << "no window, no position";
}

} // namespace
