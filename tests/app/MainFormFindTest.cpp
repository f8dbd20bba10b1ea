// Finding through the main window: the find action shows the dialog, each press finds in the active document.
#include "app/FindCommand.h"
#include "app/FindDialog.h"
#include "app/Main.h"

#include "shell/ChildWin.h"
#include "view/TextView.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "MainFormFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Presses the main window's find action and dialog button, then reads the active editor's
// selection or a log of what the user would have heard and seen. The fixture owns the log and
// gives the window a find command that writes beeps and messages there, before the window is
// shown. Documents are opened and pending events run before a search.
struct TFindLog {
    int beeps = 0;
    QStringList messages;
};

class TLoggedFindCommand : public TFindCommand {
public:
    explicit TLoggedFindCommand(TFindLog& log) : m_log(log) {}

protected:
    void Beep() override { ++m_log.beeps; }
    void ShowNotFound(const QString& message) override { m_log.messages << message; }

private:
    // The log must outlive the command. The fixture's members die before its base's m_form, so it
    // is TearDown, resetting the window first, that keeps this reference valid.
    TFindLog& m_log;
};

class MainFormFind : public TMainFormFixture {
protected:
    void BeforeShow() override { m_form->SetFindCommand(std::make_unique<TLoggedFindCommand>(m_log)); }
    TTextView* ActiveEditor() const
    {
        TMDIChild* child = m_form->ActiveMdiChild();
        return child != nullptr ? child->Editor() : nullptr;
    }
    // click() runs the search before it returns, so results can be checked right after. The dialog
    // need not be visible.
    void Press(const QString& text)
    {
        m_form->FindDialog1()->SetFindText(text);
        m_form->FindDialog1()->FindButton()->click();
    }

    TFindLog m_log;
};

TEST_F(MainFormFind, FindActionShowsTheModelessDialogStartingDownwards)
{
    m_form->OpenDocument(Write("a.pas", "begin end."));
    QApplication::processEvents();
    // trigger() does nothing on a disabled action, hence the document opened first.
    m_form->EditFind()->trigger();
    TFindDialog* dialog = m_form->FindDialog1();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(dialog->DownButton()->isChecked());
    m_form->EditFind()->trigger();
    EXPECT_EQ(m_form->findChildren<TFindDialog*>().size(), 1) << "one dialog, shown again";
}

TEST_F(MainFormFind, EachPressFindsInTheActiveDocumentFromItsCaret)
{
    m_form->OpenDocument(Write("one.pas", "x := 1;\nx := x + 1;\n"));
    m_form->OpenDocument(Write("two.pas", "begin\n  x := 2;\nend.\n"));
    QApplication::processEvents();
    m_form->EditFind()->trigger();

    Press(QStringLiteral("x"));
    ASSERT_NE(ActiveEditor(), nullptr);
    EXPECT_EQ(ActiveEditor()->BlockBegin().Line, 2) << "the last opened window is active";
    EXPECT_EQ(ActiveEditor()->BlockBegin().Char, 3);
    EXPECT_TRUE(m_form->FindDialog1()->isVisible());

    // The search goes on behind the first match and does not wrap round, so the only x counts as a
    // miss.
    Press(QStringLiteral("x"));
    EXPECT_EQ(m_log.messages, QStringList{QStringLiteral("\"x\" kann nicht gefunden werden!")});
    EXPECT_EQ(m_log.beeps, 1);
    EXPECT_EQ(ActiveEditor()->BlockBegin().Char, 3) << "a miss leaves the selection";

    // The caret stands behind the x, so going back finds it again and leaves the caret at its
    // start, column 3.
    m_form->FindDialog1()->UpButton()->setChecked(true);
    Press(QStringLiteral("x"));
    EXPECT_EQ(ActiveEditor()->BlockBegin().Char, 3) << "back over the same match";
    EXPECT_EQ(ActiveEditor()->CaretXY().Char, 3);
    EXPECT_EQ(m_log.beeps, 1);
}

TEST_F(MainFormFind, EmptyTextBeepsOnly)
{
    m_form->OpenDocument(Write("a.pas", "begin end."));
    QApplication::processEvents();
    Press(QString());
    EXPECT_EQ(m_log.beeps, 1);
    EXPECT_TRUE(m_log.messages.isEmpty());
    EXPECT_FALSE(ActiveEditor()->SelAvail());
}

TEST_F(MainFormFind, PressAfterTheLastDocumentClosedOnlyBeeps)
{
    m_form->OpenDocument(Write("a.pas", "begin end."));
    QApplication::processEvents();
    m_form->EditFind()->trigger();
    m_form->MdiArea()->closeAllSubWindows();
    // Closed windows are freed by a deferred deletion, which processEvents() alone does not run
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_EQ(m_form->MdiChildCount(), 0);
    EXPECT_FALSE(m_form->EditFind()->isEnabled());
    EXPECT_TRUE(m_form->FindDialog1()->isVisible());
    Press(QStringLiteral("begin"));
    EXPECT_EQ(m_log.beeps, 1);
    EXPECT_TRUE(m_log.messages.isEmpty());
}

} // namespace
