// "Neu laden" (F5) and the notice in the window when the file changes on disk.
#include "MainFormFixture.h"

#include "shell/ChildWin.h"
#include "view/TextView.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks that a document whose file changes on disk says so but keeps its old text until F5 is
// pressed, and that reloading keeps caret and scroll position as far as the new text allows. The
// fixture opens a file of 300 numbered lines; a test then overwrites that file with another word
// and another line count, so the first line tells which version is shown and the count tells
// whether the old place still exists. The window has to be active and the view focused before F5
// is sent.
std::string Numbered(int count, const std::string& word)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += word + " " + std::to_string(i) + "\n";
    }
    return text;
}

class Reload : public TMainFormFixture {
protected:
    void SetUp() override
    {
        TMainFormFixture::SetUp();
        m_path = m_dir.Write("unit.pas", Numbered(300, "old"));
        m_form->OpenDocument(QString::fromStdString(m_path));
        m_form->activateWindow();
        // The F5 shortcut is matched against the active window, so the test sets it itself instead
        // of depending on the window system.
        QApplication::setActiveWindow(m_form.get());
        View()->setFocus();
        QApplication::processEvents();
    }
    TTextView* View() const { return m_form->ActiveMdiChild()->Editor(); }
    QString Notice() const { return m_form->ActiveMdiChild()->Notice(); }

    std::string m_path;
};

TEST_F(Reload, AChangeOnDiskIsReportedAndF5ReadsItKeepingThePlace)
{
    const QString note = QStringLiteral("Die Datei wurde geändert.");
    View()->SetCaretXY({3, 120});
    View()->SetTopLine(100);
    // Makes sure the notice seen later comes from the change and was not there from the start.
    EXPECT_NE(Notice(), note);

    TestFiles::Spit(m_path, Numbered(200, "new"));
    // The notice arrives through the event loop; waiting for it is no timing assertion.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_form->ActiveMdiChild()->ChangedOnDisk(); }, 5000));
    EXPECT_EQ(Notice(), note);
    EXPECT_EQ(View()->Lines().Line(0), "old 1") << "nothing reloads by itself";

    QTest::keyClick(View(), Qt::Key_F5);
    QApplication::processEvents();
    EXPECT_EQ(View()->Lines().Line(0), "new 1");
    EXPECT_EQ(View()->CaretXY(), (TBufferCoord{3, 120}));
    EXPECT_EQ(View()->TopLine(), 100);
    EXPECT_FALSE(m_form->ActiveMdiChild()->ChangedOnDisk());
    EXPECT_TRUE(Notice().isEmpty());

    // A shorter file keeps as much of the place as it has.
    View()->SetCaretXY({2, 190});
    TestFiles::Spit(m_path, Numbered(50, "short"));
    // Pressed without waiting for the notice: reloading must read the file even if the change has
    // not been reported yet.
    QTest::keyClick(View(), Qt::Key_F5);
    EXPECT_EQ(View()->Lines().Line(0), "short 1");
    EXPECT_EQ(View()->CaretXY().Line, View()->Lines().Count());
}

TEST_F(Reload, SitsInTheFileMenuAndNeedsADocument)
{
    EXPECT_EQ(m_form->FileReload()->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_FALSE(m_form->FileReload()->statusTip().isEmpty());
    EXPECT_TRUE(m_form->FileReload()->isEnabled());
    m_form->ActiveMdiChild()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The action's state is refreshed by hand, after the closed child has really been deleted.
    m_form->UpdateActions();
    EXPECT_FALSE(m_form->FileReload()->isEnabled());
}

} // namespace
