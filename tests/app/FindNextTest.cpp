// Finding and moving from the keyboard: F3 and Shift+F3, Esc on the find dialog, the selection as
// search text, the dialog stepping off a match, and "Gehe zu Zeile" with Strg+G.
#include "app/FindCommand.h"
#include "app/FindDialog.h"
#include "app/GotoLineDialog.h"
#include "app/Main.h"

#include "shell/ChildWin.h"
#include "view/TextView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "TestFiles.h"

#include <memory>
#include <string>

namespace {

// Runs the main window on a small Pascal document with simulated keys and clicks, then checks
// caret, selection, dialogs and status bar. The fixture gives the form a find command that stays
// silent and adds each failed search to a counter in the fixture, so a test can go on after a miss
// and compare the number. Keys go to the view of the active child window, and after a dialog
// closes BackToTheView must run before more are sent.
class TCountingFindCommand : public TFindCommand {
public:
    explicit TCountingFindCommand(int& misses) : m_misses(misses) {}

protected:
    void Beep() override {}
    void ShowNotFound(const QString&) override { ++m_misses; }

private:
    int& m_misses;
};

constexpr const char* kText = "x := 1;\nx := x + 1;\nend.\n";

class FindNext : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_form = std::make_unique<TMainForm>();
        // Set before any search can run, so that no miss reaches the form's own notice.
        m_form->SetFindCommand(std::make_unique<TCountingFindCommand>(m_misses));
        m_form->show();
        m_form->OpenDocument(QString::fromStdString(m_dir.Write("a.pas", kText)));
        BackToTheView();
    }
    // Offscreen, no window manager hands activation back when a dialog closes.
    void BackToTheView()
    {
        m_form->activateWindow();
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        View()->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The form goes first, while the counter its find command refers to still exists. Objects
        // given to deleteLater need the explicit DeferredDelete flush, because processEvents does
        // not delete them.
        m_form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Looked up on each call, so after a second OpenDocument it means the new window's view.
    TTextView* View() const { return m_form->ActiveMdiChild()->Editor(); }
    TFindDialog* Dialog() const { return m_form->FindDialog1(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(View(), static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }
    // Searches once through the dialog, then closes it with Esc.
    void SearchOnce(const QString& text, TFindOptions options)
    {
        Key(Qt::Key_F, Qt::ControlModifier);
        // The text is set after Ctrl+F, because opening the dialog can replace it with the
        // selection.
        Dialog()->SetFindText(text);
        Dialog()->SetOptions(options);
        QTest::mouseClick(Dialog()->FindButton(), Qt::LeftButton);
        QTest::keyClick(Dialog()->FindEdit(), Qt::Key_Escape);
        BackToTheView();
    }
    std::pair<TBufferCoord, TBufferCoord> Selection() const { return {View()->BlockBegin(), View()->BlockEnd()}; }

    TTempDir m_dir{"findnext"};
    std::unique_ptr<TMainForm> m_form;
    int m_misses = 0;
};

using TSel = std::pair<TBufferCoord, TBufferCoord>;

TEST_F(FindNext, F3WithoutASearchOpensTheDialogAndEscClosesIt)
{
    // The second pass also shows that closing the dialog with Esc does not count as a search to
    // repeat.
    for (const auto modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        Key(Qt::Key_F3, modifiers);
        EXPECT_TRUE(Dialog()->isVisible());
        QTest::keyClick(Dialog()->FindEdit(), Qt::Key_Escape);
        EXPECT_FALSE(Dialog()->isVisible());
        EXPECT_FALSE(View()->SelAvail());
        BackToTheView();
    }
}

TEST_F(FindNext, F3AndShiftF3RepeatTheLastSearchWithItsOptions)
{
    SearchOnce(QStringLiteral("x"), TFindOptions{TFindOption::frDown, TFindOption::frWholeWord});
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(Selection(), (TSel{{1, 1}, {2, 1}}));

    Key(Qt::Key_F3);
    EXPECT_EQ(Selection(), (TSel{{1, 2}, {2, 2}}));
    Key(Qt::Key_F3);
    EXPECT_EQ(Selection(), (TSel{{6, 2}, {7, 2}}));
    Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (TSel{{1, 2}, {2, 2}}));
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(m_misses, 0);

    // Shift+F3 does not turn the remembered direction around: F3 still goes down.
    Key(Qt::Key_F3);
    EXPECT_EQ(Selection(), (TSel{{6, 2}, {7, 2}}));
    Key(Qt::Key_F3);
    EXPECT_EQ(m_misses, 1) << "no further match below";
}

TEST_F(FindNext, MatchCaseIsRemembered)
{
    SearchOnce(QStringLiteral("END"), TFindOptions{TFindOption::frDown, TFindOption::frMatchCase});
    EXPECT_EQ(m_misses, 1);
    View()->SetCaretXY({1, 1});
    Key(Qt::Key_F3);
    EXPECT_EQ(m_misses, 2);
    EXPECT_FALSE(View()->SelAvail());
}

TEST_F(FindNext, ASelectionWithinOneLineBecomesTheSearchText)
{
    Dialog()->SetFindText(QStringLiteral("old"));
    struct TCase {
        TBufferCoord begin, end;
        const char* expected;
    };
    const TCase cases[] = {
        {{1, 1}, {1, 1}, "old"},  // no selection
        {{1, 1}, {4, 1}, "x :"},  // becomes the text
        {{6, 1}, {2, 2}, "x :"},  // over a line break: kept
    };
    for (const TCase& c : cases) {
        View()->SetSelection(c.begin, c.end);
        Key(Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(Dialog()->isVisible());
        EXPECT_EQ(Dialog()->FindText(), QString::fromUtf8(c.expected));
        QTest::keyClick(Dialog()->FindEdit(), Qt::Key_Escape);
        BackToTheView();
    }
}

TEST_F(FindNext, TheDialogStepsOffTheMatchItFound)
{
    Key(Qt::Key_F, Qt::ControlModifier);
    Dialog()->SetFindText(QStringLiteral("end"));
    QApplication::processEvents();
    const QRect cell = View()->CellRect({1, 3});
    const QPoint match = View()->viewport()->mapToGlobal(cell.center());
    // Puts the dialog's left edge 20 pixels left of the match and its middle at the match's
    // height, so that it covers the match.
    Dialog()->move(match - QPoint(20, Dialog()->height() / 2));
    QApplication::processEvents();
    // Without this the check after the search could pass though the dialog had never moved.
    ASSERT_TRUE(Dialog()->frameGeometry().contains(match));

    QTest::mouseClick(Dialog()->FindButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Selection(), (TSel{{1, 3}, {4, 3}}));
    EXPECT_FALSE(Dialog()->frameGeometry().contains(match));
    EXPECT_TRUE(Dialog()->isVisible());
}

TEST_F(FindNext, GotoLineTakesOnlyALineOfTheDocument)
{
    View()->SetCaretXY({3, 2});
    // Each step runs inside the dialog's own loop: what was shown, then what is typed.
    QString shown;
    // Starts as true so that the test fails if the queued steps never run.
    bool okForSeven = true;
    // Queued before Ctrl+G is sent, because Key does not return until the dialog is closed. The
    // captured locals are still alive for the same reason.
    QTimer::singleShot(0, [&] {
        TGotoLineDialog* dialog = m_form->GotoLineDialog();
        ASSERT_NE(dialog, nullptr);
        shown = dialog->LineEdit()->text();
        // The field holds the one digit 2, so a single Backspace empties it.
        QTest::keyClick(dialog->LineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(dialog->LineEdit(), QStringLiteral("7"));
        okForSeven = dialog->OkButton()->isEnabled() && dialog->LineEdit()->text() == QStringLiteral("7");
        QTest::keyClick(dialog->LineEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible()) << "a line beyond the document is not accepted";
        dialog->LineEdit()->clear();
        QTest::keyClicks(dialog->LineEdit(), QStringLiteral("3"));
        QTest::keyClick(dialog->LineEdit(), Qt::Key_Return);
    });
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(shown, QStringLiteral("2")) << "the dialog starts at the caret's line";
    EXPECT_FALSE(okForSeven);
    EXPECT_EQ(View()->CaretXY(), (TBufferCoord{1, 3}));
    EXPECT_EQ(m_form->GotoLineDialog()->RangeLabel()->text(), QStringLiteral("&Zeilennummer (1 - 4):"));

    BackToTheView();
    QTimer::singleShot(0, [&] { QTest::keyClick(m_form->GotoLineDialog()->LineEdit(), Qt::Key_Escape); });
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(View()->CaretXY(), (TBufferCoord{1, 3})) << "Esc leaves the caret";
}

} // namespace

namespace {

TEST_F(FindNext, TheStatusBarFieldFollowsCaretAndSelection)
{
    EXPECT_EQ(m_form->PositionLabel()->text(), QStringLiteral("Zeile 1, Spalte 1"));
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
    EXPECT_EQ(m_form->PositionLabel()->text(), QStringLiteral("Zeile 2, Spalte 12"));
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    // From the end of line 1 to (12,2): the line break and eleven bytes of line 2.
    EXPECT_EQ(m_form->PositionLabel()->text(), QStringLiteral("Zeile 1, Spalte 8 (12 markiert)"));
    m_form->ActiveMdiChild()->close();
    // The closed window is deleted later, so the deletion is forced before the field is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(m_form->PositionLabel()->text().isEmpty());
}

TEST_F(FindNext, TheCaretStaysInViewAcrossAWrapSwitchAndAfterAFindInALongLine)
{
    std::string text;
    for (int i = 1; i <= 200; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    text += std::string(3000, 'a') + " needle\n";
    m_form->OpenDocument(QString::fromStdString(m_dir.Write("long.pas", text)));
    BackToTheView();
    const auto caretShown = [this] {
        return View()->viewport()->rect().contains(View()->CellRect(View()->CaretXY()).center());
    };
    // The triggers below only toggle, so the sequence off, on, off depends on wrap being on here.
    ASSERT_TRUE(View()->WordWrap());

    SearchOnce(QStringLiteral("needle"), TFindOptions{TFindOption::frDown});
    ASSERT_EQ(View()->CaretXY(), (TBufferCoord{3008, 201}));
    EXPECT_TRUE(caretShown());
    m_form->ViewWordWrap()->trigger();
    EXPECT_TRUE(caretShown()) << "wrap off: the view scrolls sideways to the caret";

    Key(Qt::Key_End, Qt::ControlModifier);
    // The caret is now below the long line, which takes up many rows once wrap is back on.
    ASSERT_EQ(View()->CaretXY().Line, 202);
    m_form->ViewWordWrap()->trigger();
    EXPECT_TRUE(caretShown()) << "wrap on: the long line above must not push the caret out";

    m_form->ViewWordWrap()->trigger();
    // From the first line the search has to scroll both down and sideways to reach the match.
    Key(Qt::Key_Home, Qt::ControlModifier);
    SearchOnce(QStringLiteral("needle"), TFindOptions{TFindOption::frDown});
    EXPECT_EQ(Selection(), (TSel{{3002, 201}, {3008, 201}}));
    EXPECT_TRUE(caretShown()) << "a match deep in a line without wrap";
}

} // namespace
