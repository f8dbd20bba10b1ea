// A file with more lines than can be counted shows the ones that can, with a note in the status bar.
#include "MainFormFixture.h"
#include "shell/LoadTuning.h"

#include "view/TextView.h"

#include <QMdiArea>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Windows count at most five lines here; files from 64 bytes on load in the background.
class LineCap : public TMainFormFixture {
protected:
    void BeforeShow() override
    {
        TLoadTuning tuning;
        tuning.backgroundFromBytes = 64;
        tuning.reading.maxLines = 5;
        m_form->SetLoadTuning(tuning, 0);
    }
    QString Message() const { return m_form->statusBar()->currentMessage(); }
};

TEST_F(LineCap, ShowsTheLinesThatCanBeCountedAndSaysSo)
{
    const QString note = QStringLiteral("Die Datei hat mehr Zeilen, als sich zählen lassen; gezeigt werden die ersten 5");
    // At once, and read in the background.
    for (const char* text : {"1\n2\n3\n4\n5\n6\n", "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\n"}) {
        m_form->statusBar()->clearMessage();
        m_form->OpenDocument(Write("many.pas", text));
        TMDIChild* child = m_form->ActiveMdiChild();
        ASSERT_TRUE(QTest::qWaitFor([child] { return !child->Loading(); }, 5000));
        const TLineList& lines = child->Editor()->Lines();
        EXPECT_EQ(lines.Count(), 5) << text;
        EXPECT_EQ(lines.Line(4).back(), '5') << text;
        EXPECT_EQ(Message(), note) << text;
    }
    m_form->OpenDocument(Write("few.pas", "1\n2\n3\n4\n5"));
    EXPECT_FALSE(m_form->ActiveMdiChild()->Editor()->Lines().Truncated());
    m_form->statusBar()->clearMessage();
    // Coming back to a cut document notes it again.
    m_form->MdiArea()->setActiveSubWindow(Children().front());
    EXPECT_EQ(Message(), note);
}

} // namespace
