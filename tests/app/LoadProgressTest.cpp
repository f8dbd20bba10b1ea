// Large files load in the background: the window stays usable, the status bar shows the
// active window's progress, Esc cancels, and open errors still stop the open command.
#include "MainFormFixture.h"

#include "ThreadGate.h"
#include "documents/FormEncoder.h"
#include "documents/FormFileLines.h"
#include "app/ScanProgress.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/PasHighlighter.h"
#include "platform/BackgroundJob.h"
#include "platform/Exceptions.h"
#include "shell/ChildWin.h"
#include "shell/LoadTuning.h"
#include "view/TextView.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

namespace {

// Drives the main window through background loads whose worker can be stopped between chunks, and
// checks what the user sees before, during and after. One fixture hooks a gate into the reading,
// so a test can look at a load under way for as long as it likes; another throws from the same
// hook. With the gate open, the tests run the event loop until the worker's reports have arrived.
// The texts are numbered CRLF lines, so a line's content tells its place: 3000 of them make about
// 90 KB, or 23 chunks.
std::string Source(int lines)
{
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        text += "  Value" + std::to_string(i) + " := " + std::to_string(i) + "; { note }\r\n";
    }
    return text;
}

// A binary form file with one string property per number, a few KB of it.
std::string BinaryForm(int properties)
{
    // The strings alone come to about 7 KB for 400 properties, which is over both the 1 KB
    // background limit and the 4 KB chunk.
    TFormEncoder form;
    form.Object("TForm1", "Form1");
    for (int i = 1; i <= properties; ++i) {
        form.Property("Hint" + std::to_string(i)).String("Hinweis Nummer " + std::to_string(i));
    }
    return FormResource(form.End().End().Bytes());
}

// Files from 1 KB on load in the background, in chunks of 4 KB, with afterChunk on the worker after each.
TLoadTuning SmallChunks(std::function<void(std::uint64_t bytesRead)> afterChunk)
{
    TLoadTuning tuning;
    tuning.backgroundFromBytes = 1024;
    tuning.reading.chunkBytes = 4096;
    // The callback runs on the worker thread, so whatever it captures must outlive the load and be
    // usable from there.
    tuning.reading.onChunkRead = std::move(afterChunk);
    return tuning;
}

// Each chunk held at the gate.
class LoadProgress : public TMainFormFixture {
protected:
    void BeforeShow() override
    {
        // The lambda holds its own shared pointer to the gate, so a worker that outlives the
        // fixture still has a gate to wait at. The tuning has to be set before a file is opened.
        m_form->SetLoadTuning(SmallChunks([gate = m_gate](std::uint64_t) { gate->Wait(); }), 0);
    }
    void TearDown() override
    {
        // Opened before the window goes, so that a test which failed early does not leave a worker
        // held at the gate.
        m_gate->Open();
        TMainFormFixture::TearDown();
    }

    TMDIChild* Open(const std::string& name, const std::string& bytes)
    {
        // Returns while the load may still be under way; the window just opened is taken to be the
        // active one.
        m_form->OpenDocument(Write(name, bytes));
        return m_form->ActiveMdiChild();
    }
    bool ProgressShows(const QString& name) const
    {
        const TScanProgress* progress = m_form->ScanProgress();
        // The label is looked up only while the progress is visible.
        return progress->isVisible() && progress->findChild<QLabel*>()->text() == name;
    }
    bool WaitForProgress(const QString& name)
    {
        // The worker's reports come through the event loop, so this has to run it rather than look
        // once.
        return QTest::qWaitFor([&] { return ProgressShows(name); }, 5000);
    }

    std::shared_ptr<TThreadGate> m_gate = std::make_shared<TThreadGate>();
};

TEST_F(LoadProgress, EscCancelsTheLoadAndLeavesTheWindowEmpty)
{
    TMDIChild* child = Open("big.pas", Source(3000));
    ASSERT_TRUE(child->Loading());
    EXPECT_TRUE(child->Editor()->Lines().Empty()) << "nothing shown before the text is there";
    EXPECT_EQ(child->Editor()->Highlighter(), nullptr);
    ASSERT_TRUE(WaitForProgress(QStringLiteral("big.pas")));
    const QProgressBar* bar = m_form->ScanProgress()->findChild<QProgressBar*>();
    // The worker holds after its first chunk, whose report is on its way.
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->value() > 0; }, 5000));
    // With the gate shut only the first 4096 of about 90000 bytes have been read, so the bar has
    // moved but cannot be near its end.
    EXPECT_LT(bar->value(), 1000);
    EXPECT_TRUE(m_form->FileCancelLoad()->isEnabled());

    // Let the reading run on: the key is handled before the worker's report can
    // arrive, so Esc still finds the load under way.
    m_gate->Open();
    child->Editor()->setFocus();
    QTest::keyClick(child->Editor(), Qt::Key_Escape);
    EXPECT_FALSE(child->Loading());
    // Delivers what the worker had already reported; after a cancel it must not fill the window or
    // bring the progress back.
    QApplication::processEvents();
    EXPECT_TRUE(child->Editor()->Lines().Empty());
    EXPECT_EQ(child->Editor()->Highlighter(), nullptr);
    EXPECT_EQ(TabNames(), QStringList{QStringLiteral("big.pas")}) << "the window stays, empty, with its name";
    EXPECT_EQ(child->Notice(), QStringLiteral("Laden abgebrochen – F5 lädt neu"));
    EXPECT_FALSE(m_form->ScanProgress()->isVisible());
    EXPECT_FALSE(m_form->FileCancelLoad()->isEnabled());
}

TEST_F(LoadProgress, TheDocumentArrivesWhenTheLoadEndsAsIfLoadedAtOnce)
{
    // Opened before the load starts, so the worker runs through without being held.
    m_gate->Open();
    const std::string text = Source(3000);
    TMDIChild* child = Open("big.pas", text);
    ASSERT_TRUE(QTest::qWaitFor([child] { return !child->Loading(); }, 10000));
    const TLineList& lines = child->Editor()->Lines();
    ASSERT_EQ(lines.Count(), 3001);
    EXPECT_EQ(lines.Line(2999), "  Value3000 := 3000; { note }");
    EXPECT_EQ(child->Editor()->Highlighter(), child->PasHighlighter());
    EXPECT_TRUE(child->Editor()->WordWrap());
    EXPECT_FALSE(m_form->FileCancelLoad()->isEnabled());

    // F5 reads it again in the background and keeps the place.
    child->Editor()->SetCaretXY({3, 2500});
    // Taken from the view rather than fixed, since the top line depends on the window's height.
    const int top = child->Editor()->TopLine();
    child->Editor()->setFocus();
    QTest::keyClick(child->Editor(), Qt::Key_F5);
    // This wait needs the F5 key to have started the load before keyClick returns; otherwise it
    // would pass at once on the old text.
    ASSERT_TRUE(QTest::qWaitFor([child] { return !child->Loading(); }, 10000));
    EXPECT_EQ(child->Editor()->CaretXY().Line, 2500);
    EXPECT_EQ(child->Editor()->TopLine(), top);
}

TEST_F(LoadProgress, ClosingTheWindowCancelsItsLoadWithoutWaitingForIt)
{
    TMDIChild* child = Open("big.pas", Source(3000));
    // Makes sure the worker is really in the middle of reading when the window closes, not still
    // about to start.
    m_gate->WaitForWorker();
    // The worker is still held: the window goes all the same, and what the worker
    // reported or reads later finds nothing.
    QTest::keyClick(child->Editor(), Qt::Key_W, Qt::ControlModifier);
    // No event loop is left here, so the deferred deletion is run by hand; the window must be gone
    // while the worker is still held.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_form->MdiChildCount(), 0);
    m_gate->Open();
    // The order matters: once the workers have ended, nothing more can be posted, and the next
    // event round delivers whatever they left behind.
    TBackgroundJob::WaitForAllWorkers();
    QApplication::processEvents();
    EXPECT_FALSE(m_form->ScanProgress()->isVisible());
}

// A read that fails after the first chunk, as a disk that goes away would.
class FailingLoad : public TMainFormFixture {
protected:
    void BeforeShow() override
    {
        m_form->SetLoadTuning(SmallChunks([](std::uint64_t bytesRead) {
                                  // The count is the total read so far: 4096 after the first chunk
                                  // passes, 8192 after the second throws. The exception is raised
                                  // on the worker and has to find its way to the main thread.
                                  if (bytesRead > 4096) {
                                      throw EInOutError("Lesefehler auf dem Datenträger", EIO);
                                  }
                              }),
                              0);
    }
};

TEST_F(FailingLoad, AReadThatFailsOnTheWaySaysWhyInTheWindow)
{
    m_form->OpenDocument(Write("big.pas", Source(3000)));
    TMDIChild* const child = m_form->ActiveMdiChild();
    ASSERT_TRUE(child->Loading());
    // The failure reaches the event loop, as an open error raised by a command does.
    bool raised = false;
    // The exception comes out of the event loop and would end one long wait, so the wait is cut
    // into up to 500 slices of 10 ms, each with its own catch. The loop goes on after the catch
    // until the window has stopped loading.
    for (int i = 0; i < 500 && child->Loading(); ++i) {
        try {
            QTest::qWait(10);
        } catch (const EInOutError&) {
            raised = true;
        }
    }
    EXPECT_TRUE(raised);
    EXPECT_FALSE(child->Loading());
    // Either no line or a single one counts as empty here.
    EXPECT_LE(child->Lines().Count(), 1) << "nothing of the part read is shown";
    EXPECT_TRUE(child->Notice().contains(QStringLiteral("Lesefehler auf dem Datenträger"))) << child->Notice().toStdString();
}

TEST_F(LoadProgress, AFileThatCannotBeOpenedStillStopsTheOpenCommandAtOnce)
{
    m_gate->Open();
    // A socket exists in the file system, but opening it as a file fails, even for root.
    const QString socket = QString::fromStdString(TestFiles::MakeSocket(m_dir / "socket.pas"));
    const QString next = Write("next.pas", Source(3000));
    // The socket comes first in the list, so the exception leaves the command before next.pas,
    // which could be loaded, gets its turn.
    EXPECT_THROW(m_form->OpenDocuments({socket, next}), EFOpenError);
    EXPECT_EQ(TabNames(), QStringList{QStringLiteral("socket.pas")}) << "the files after it are not opened";
    EXPECT_FALSE(Children().front()->Loading());
}

TEST_F(LoadProgress, TheStatusBarFollowsTheActiveWindow)
{
    TMDIChild* a = Open("a.pas", Source(3000));
    // Both loads are held at the same gate, so neither can end while the windows are switched.
    TMDIChild* b = Open("b.pas", Source(3000));
    EXPECT_TRUE(WaitForProgress(QStringLiteral("b.pas")));
    m_form->MdiArea()->setActiveSubWindow(a);
    EXPECT_TRUE(WaitForProgress(QStringLiteral("a.pas")));
    // A window without work under way shows nothing.
    Open("small.pas", "x := 1;");
    EXPECT_FALSE(m_form->ScanProgress()->isVisible());
    m_form->MdiArea()->setActiveSubWindow(b);
    EXPECT_TRUE(WaitForProgress(QStringLiteral("b.pas")));

    m_gate->Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a->Loading() && !b->Loading(); }, 10000));
    // A wait of its own, because the range scan that follows loading can keep the progress visible
    // after both loads have ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->ScanProgress()->isVisible(); }, 10000));
}

// The range scan after loading follows the active window the same way.
class ScanProgressOfWindows : public TMainFormFixture {
protected:
    void BeforeShow() override { m_form->SetLoadTuning(TLoadTuning(), 0); }
};

TEST_F(ScanProgressOfWindows, SwitchingWindowsSwitchesTheScanShown)
{
    // About 5 MB of text, so that the range scans are still pending when both windows are open.
    const std::string text = Source(150000);
    m_form->OpenDocument(Write("one.pas", text));
    TMDIChild* one = m_form->ActiveMdiChild();
    m_form->OpenDocument(Write("two.pas", text));
    TMDIChild* two = m_form->ActiveMdiChild();
    ASSERT_TRUE(one->Editor()->ScanPending());
    ASSERT_TRUE(two->Editor()->ScanPending());
    const auto shows = [this](const char* name) {
        const TScanProgress* progress = m_form->ScanProgress();
        return progress->isVisible() && progress->findChild<QLabel*>()->text() == QLatin1String(name);
    };
    QApplication::processEvents();
    EXPECT_TRUE(shows("two.pas"));
    m_form->MdiArea()->setActiveSubWindow(one);
    QApplication::processEvents();
    // The event round above also lets the scans go on; if this one has already ended, there is
    // nothing to show and the check is skipped.
    if (one->Editor()->ScanPending()) {
        EXPECT_TRUE(shows("one.pas"));
    }
    // Ends both scans here instead of waiting for them, so that one event round is enough to hide
    // the progress.
    one->Editor()->FinishScan();
    two->Editor()->FinishScan();
    QApplication::processEvents();
    EXPECT_FALSE(m_form->ScanProgress()->isVisible());
}

TEST_F(LoadProgress, AFormConvertsInTheBackgroundAndArrivesAsIfConvertedAtOnce)
{
    const std::string form = BinaryForm(400);
    TMDIChild* child = Open("big.dfm", form);
    ASSERT_TRUE(child->Loading()) << "a large form converts on the worker as a large plain file loads";
    EXPECT_TRUE(child->Editor()->Lines().Empty());
    ASSERT_TRUE(WaitForProgress(QStringLiteral("big.dfm")));
    const QProgressBar* bar = m_form->ScanProgress()->findChild<QProgressBar*>();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->value() > 0; }, 5000));

    m_gate->Open();
    child->Editor()->setFocus();
    QTest::keyClick(child->Editor(), Qt::Key_Escape);
    EXPECT_FALSE(child->Loading());
    EXPECT_TRUE(child->Editor()->Lines().Empty());
    EXPECT_EQ(child->Notice(), QStringLiteral("Laden abgebrochen – F5 lädt neu"));

    QTest::keyClick(child->Editor(), Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([child] { return !child->Loading(); }, 10000));
    TLineList atOnce;
    // Converts the same file directly, without a window or worker, as the measure for the
    // background result.
    LoadFormFileLines(Path("big.dfm").toStdString(), atOnce);
    ASSERT_EQ(child->Editor()->Lines().Count(), atOnce.Count());
    EXPECT_EQ(child->Editor()->Lines().Line(400), atOnce.Line(400));
    EXPECT_EQ(child->Editor()->Lines().Line(400), "  Hint400 = 'Hinweis Nummer 400'");
    EXPECT_EQ(child->Editor()->Highlighter(), static_cast<TCustomHighlighter*>(child->DfmHighlighter()));
    // The reload has to clear the notice that the cancelled load left.
    EXPECT_TRUE(child->Notice().isEmpty());
}

TEST_F(LoadProgress, ALargeFormCutShortSaysWhereReadingStopped)
{
    m_gate->Open();
    const std::string form = BinaryForm(400);
    // Without its last 20 bytes the form breaks off before its end but is still large enough to
    // convert on the worker.
    const std::string cut = form.substr(0, form.size() - 20);
    TMDIChild* child = Open("cut.dfm", cut);
    ASSERT_TRUE(QTest::qWaitFor([child] { return !child->Loading(); }, 10000));
    EXPECT_TRUE(child->Editor()->Lines().Empty()) << "a form that does not convert leaves the window empty";
    EXPECT_EQ(child->Editor()->Highlighter(), static_cast<TCustomHighlighter*>(child->DfmHighlighter()));
    EXPECT_TRUE(child->Notice().startsWith(QStringLiteral("Formular kann nicht angezeigt werden: "))) << child->Notice().toStdString();
    // The notice names the position where the bytes ran out, which is the length of the cut file.
    EXPECT_TRUE(child->Notice().contains(QString::number(cut.size()))) << child->Notice().toStdString();
}

} // namespace
