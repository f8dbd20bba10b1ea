// The line above a document that says why it is empty or out of date: a damaged form, a
// missing file, an unreadable one, a change on disk; F5 on a deleted file, a folder given as a file.
#include "MainFormFixture.h"

#include "app/Application.h"
#include "app/ProjectPanel.h"

#include "highlight/DfmHighlighter.h"
#include "shell/ChildWin.h"
#include "shell/NoticeBar.h"
#include "shell/ViewerSettings.h"
#include "view/TextView.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ReportCollector.h"
#include "TestFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Brings documents into states in which they cannot be shown, or no longer match the disk, and
// checks the line above the text together with the text, the highlighter and the reported errors.
// Files reach the form in two ways with different rules: ShowDocuments() puts a failure into the
// file's window and goes on, while OpenDocuments() and OpenDocument() also report it and stop
// there. Open() and CutForm() prepare single windows, and OpenError() builds the expected message.
// Errors that are reported collect in m_reports, so an empty list means that no message box would
// have appeared.
class DocumentNotice : public TMainFormFixture {
protected:
    TMDIChild* Open(const QString& path)
    {
        m_form->OpenDocument(path);
        TMDIChild* child = m_form->ActiveMdiChild();
        // The F5 test sends its key to this view.
        child->Editor()->setFocus();
        QApplication::processEvents();
        return child;
    }
    // The binary form of the fixtures, cut off after `bytes`.
    QString CutForm(int bytes)
    {
        // The same name is used for every length, so a new cut overwrites the one before. A length
        // of 0 gives an empty file.
        const std::string whole = TestFiles::Slurp(std::string(QUELLORA_FIXTURES) + "/forms/AllValues.dfm");
        return Write("cut.dfm", whole.substr(0, static_cast<std::size_t>(bytes)));
    }

    // "Datei PATH kann nicht geöffnet werden. " and the system's reason.
    static QString OpenError(const QString& path, const char* reason)
    {
        // With an empty reason this is just the fixed beginning, for comparing with startsWith()
        // where the system's wording is left open.
        return QStringLiteral("Datei ") + path + QStringLiteral(" kann nicht geöffnet werden. ") + QString::fromUtf8(reason);
    }

    TReportCollector m_collector;
    // A reference into the collector, so it must be declared after it; reports that arrive later
    // are visible through it.
    const QStringList& m_reports = m_collector.Reports();
};

TEST_F(DocumentNotice, FilesHandedOverThatCannotBeOpenedSayWhyInTheirWindowAndTheRestOpen)
{
    // As the command line, the desktop, a drop or the recent list hand files over.
    const QString locked = Write("locked.pas", "secret");
    // Mode 000 takes away reading even from the owner, but the superuser may still read such a
    // file.
    std::filesystem::permissions(locked.toStdString(), std::filesystem::perms::none);
    const QString socket = QString::fromStdString(TestFiles::MakeSocket(m_dir / "socket.pas"));
    const QString folder = Path("src");
    std::filesystem::create_directory(folder.toStdString());
    Write("src/a.pas", "unit a;");
    const QString readable = Write("x.pas", "x");
    const TOwnerPermissionsOnly asAnyUser;
    // Whether the mode has any effect is found out by trying, not by asking for the user. If the
    // file opens, the expected failure cannot occur, and the descriptor is closed before the test
    // is skipped.
    const int probe = ::open(locked.toLocal8Bit().constData(), O_RDONLY);
    if (probe >= 0) {
        ::close(probe);
        GTEST_SKIP() << "this process reads a file of mode 000";
    }

    RunGuarded([&] { m_form->ShowDocuments({locked, socket, folder, readable}); });

    EXPECT_TRUE(m_reports.isEmpty()) << "no message box: " << m_reports.join(u'|').toStdString();
    // Three tabs for four paths: the folder gets no document window but becomes the root of the
    // project panel.
    ASSERT_EQ(TabNames(), (QStringList{"locked.pas", "socket.pas", "x.pas"}));
    const QList<TMDIChild*> children = Children();
    EXPECT_EQ(children[0]->Notice(), OpenError(locked, "Keine Berechtigung"));
    // For the socket only the beginning of the message is fixed; the comparison of lengths then
    // proves that some reason follows it.
    EXPECT_TRUE(children[1]->Notice().startsWith(OpenError(socket, ""))) << children[1]->Notice().toStdString();
    EXPECT_GT(children[1]->Notice().size(), OpenError(socket, "").size()) << "with the system's reason";
    for (TMDIChild* failed : {children[0], children[1]}) {
        EXPECT_TRUE(failed->NoticeBar()->isVisible());
        EXPECT_FALSE(failed->NoticeBar()->Button()->isVisible());
        // Empty means no lines at all, not one blank line, and despite the .pas name no
        // highlighter is set.
        EXPECT_EQ(failed->Editor()->Lines().Count(), 0);
        EXPECT_EQ(failed->Editor()->Highlighter(), nullptr);
    }
    EXPECT_TRUE(children[2]->Notice().isEmpty());
    EXPECT_EQ(children[2]->Editor()->Lines().Line(0), "x");
    EXPECT_EQ(m_form->ProjectPanel()->Root(), folder) << "the folder after the failures still opens";
    const QStringList recent = m_form->ViewerSettings()->RecentFiles();
    // Only the readable file is checked as present; the two failures must be absent although both
    // have a window.
    EXPECT_TRUE(recent.contains(readable));
    EXPECT_FALSE(recent.contains(locked) || recent.contains(socket)) << "only what could be read is offered again";
}

TEST_F(DocumentNotice, TheOpenDialogsFilesReportTheFailureAndItsWindowKeepsIt)
{
    // The socket comes first, so a single tab proves that the second file was never reached.
    const QString socket = QString::fromStdString(TestFiles::MakeSocket(m_dir / "socket.pas"));
    const QString after = Write("x.pas", "x");
    // The dialog's command ends with the message box at the first file that cannot be opened.
    RunGuarded([&] { m_form->OpenDocuments({socket, after}); });

    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_EQ(TabNames(), QStringList{"socket.pas"});
    // The notice is the very text that was reported, so it can still be read after the message box
    // is gone.
    EXPECT_EQ(Children().at(0)->Notice(), m_reports[0]) << "the empty window still says why";
}

TEST_F(DocumentNotice, ARecentFileThatCannotBeOpenedAnyMoreSaysSoInItsWindow)
{
    const QString path = Write("unit.pas", "unit u;");
    // Opening the file once puts it on the recent list. The window is then closed so that the
    // entry has to open a new one.
    Open(path)->close();
    // Deferred deletions are not run by processEvents(); sending them here makes sure the one
    // window counted below is the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The file has to go before a socket can take its path. The entry then leads to something that
    // exists but cannot be opened, which is a different case from a missing file.
    std::filesystem::remove(path.toStdString());
    TestFiles::MakeSocket(path.toStdString());

    QMenu* recent = m_form->FileRecentMenu();
    // The menu is never popped up here, so the signal that precedes its display is emitted by hand
    // before the entries are read.
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    recent->actions().at(0)->trigger();

    EXPECT_TRUE(m_reports.isEmpty()) << m_reports.join(u'|').toStdString();
    ASSERT_EQ(Children().size(), 1);
    EXPECT_TRUE(Children().at(0)->Notice().startsWith(OpenError(path, ""))) << Children().at(0)->Notice().toStdString();
}

TEST_F(DocumentNotice, EmptyWindowsSayWhyAndKeepTheirDocument)
{
    struct Case {
        const char* name;
        // Otherwise the number of bytes kept. With 300 the reader gets into the properties, so
        // there is a part to offer; with 2 it fails in the header and there is nothing to show,
        // hence no button.
        int cutAt;              // -1: no file at all
        const char* notice;
        bool button;            // "Gelesenen Teil anzeigen"
        // A damaged form keeps the form highlighter although no line is shown, while a missing
        // file has none.
        bool formHighlighter;
    };
    const Case cases[] = {
        {"missing", -1, "Datei nicht gefunden", false, false},
        {"cut in the properties", 300, "Formular kann nicht angezeigt werden: Stream-Lesefehler (Byte 300 von 300)",
         true, true},
        {"cut in the header", 2, "Formular kann nicht angezeigt werden: Stream-Lesefehler (Byte 2 von 2)", false,
         true},
        {"no form at all", 0, "Formular kann nicht angezeigt werden: Ungültiges Stream-Format", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gone.pas is never written, so this path leads nowhere.
        TMDIChild* child = Open(c.cutAt < 0 ? Path("gone.pas") : CutForm(c.cutAt));
        EXPECT_EQ(child->Notice(), QString::fromUtf8(c.notice));
        EXPECT_EQ(child->NoticeBar()->Button()->isVisible(), c.button);
        EXPECT_EQ(child->Editor()->Lines().Count(), 0);
        EXPECT_EQ(child->Editor()->Highlighter(),
                  c.formHighlighter ? static_cast<TCustomHighlighter*>(child->DfmHighlighter()) : nullptr);
        EXPECT_TRUE(m_reports.isEmpty()) << "nothing raised, no message box";
        // The cut cases all use the same path, so each window is closed before the next case opens
        // that file.
        child->close();
    }
}

TEST_F(DocumentNotice, TheReadPartOfADamagedFormShowsOnAClickMarkedAsPartial)
{
    TMDIChild* child = Open(CutForm(300));
    // The bar keeps this button: the same pointer is checked again after the click, when it must
    // be hidden.
    QPushButton* button = child->NoticeBar()->Button();
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Gelesenen Teil anzeigen"));
    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_TRUE(child->ShowsPartialForm());
    const TLineList& lines = child->Editor()->Lines();
    ASSERT_GT(lines.Count(), 1);
    EXPECT_EQ(lines.Line(0), "object Form1: TForm1");
    EXPECT_EQ(child->Editor()->Highlighter(), child->DfmHighlighter());
    // The notice now begins by saying that the text is incomplete, and ends with the same read
    // error as before the click.
    EXPECT_TRUE(child->Notice().startsWith(QStringLiteral("Nur der gelesene Teil des Formulars")));
    EXPECT_TRUE(child->Notice().endsWith(QStringLiteral("Stream-Lesefehler (Byte 300 von 300)")));
    EXPECT_FALSE(button->isVisible());

    // Closing the line removes only the notice.
    QTest::mouseClick(child->NoticeBar()->CloseButton(), Qt::LeftButton);
    EXPECT_TRUE(child->Notice().isEmpty());
    EXPECT_FALSE(child->NoticeBar()->isVisible());
    EXPECT_EQ(child->Editor()->Lines().Count(), lines.Count()) << "closing the line leaves the text";
}

TEST_F(DocumentNotice, AChangeOnDiskOffersAReloadAndADeletionSaysSo)
{
    const QString path = Write("unit.pas", "old\n");
    TMDIChild* child = Open(path);
    EXPECT_TRUE(child->Notice().isEmpty());

    TestFiles::Spit(path.toStdString(), "new\n");
    // The change is noticed through the event loop, so the test lets it run until a notice
    // appears, for 5 seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([child] { return !child->Notice().isEmpty(); }, 5000));
    EXPECT_EQ(child->Notice(), QStringLiteral("Die Datei wurde geändert."));
    QPushButton* reload = child->NoticeBar()->Button();
    ASSERT_TRUE(reload->isVisible());
    EXPECT_EQ(reload->text(), QStringLiteral("Neu laden"));
    QTest::mouseClick(reload, Qt::LeftButton);
    EXPECT_EQ(child->Editor()->Lines().Line(0), "new");
    // Reloading must clear the notice. The second wait below also needs this: it ends at the first
    // text it finds and would otherwise return at once with the old one.
    EXPECT_TRUE(child->Notice().isEmpty());

    std::filesystem::remove(path.toStdString());
    ASSERT_TRUE(QTest::qWaitFor([child] { return !child->Notice().isEmpty(); }, 5000));
    EXPECT_EQ(child->Notice(), QStringLiteral("Die Datei wurde gelöscht."));
    // After a deletion there is nothing to load again, so the notice comes without its button.
    EXPECT_FALSE(child->NoticeBar()->Button()->isVisible());
}

TEST_F(DocumentNotice, F5OnADeletedFileKeepsTheTextAndReportsIt)
{
    const QString path = Write("unit.pas", "one\ntwo\n");
    TMDIChild* child = Open(path);
    std::filesystem::remove(path.toStdString());
    // Sent directly after the removal, without waiting for the deletion to be noticed, so reading
    // the file again is what fails.
    QTest::keyClick(child->Editor(), Qt::Key_F5);

    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_TRUE(m_reports[0].contains(QStringLiteral("Datei ") + path + QStringLiteral(" kann nicht geöffnet werden. ")))
        << m_reports[0].toStdString();
    // The newline at the end opens a third, empty line: "one", "two" and "". All three must
    // survive the failed reload.
    EXPECT_EQ(child->Editor()->Lines().Count(), 3);
    EXPECT_EQ(child->Editor()->Lines().Line(1), "two");
    // The window states what happened to the file, while the report carries the error from opening
    // it.
    EXPECT_EQ(child->Notice(), QStringLiteral("Die Datei wurde gelöscht."));
}

TEST_F(DocumentNotice, AFolderGivenAsAFileIsReportedAsUnopenable)
{
    const QString folder = Path("d.pas");
    std::filesystem::create_directory(folder.toStdString());
    const QString after = Write("x.pas", "x");
    // Where only a file can go, a folder fails as an unreadable file does and the open stops there.
    RunGuarded([&] {
        // The failure leaves the lambda here, so the next call is not reached and x.pas gets no
        // tab.
        m_form->OpenDocument(folder);
        m_form->OpenDocument(after);
    });

    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_TRUE(m_reports[0].contains(QStringLiteral("Datei ") + folder + QStringLiteral(" kann nicht geöffnet werden. ")))
        << m_reports[0].toStdString();
    EXPECT_EQ(TabNames(), QStringList{QStringLiteral("d.pas")}) << "the open stops there, as for any unopenable file";
    // The window is created before the failure and stays, without lines or a highlighter.
    EXPECT_EQ(Children().at(0)->Editor()->Lines().Count(), 0);
    EXPECT_EQ(Children().at(0)->Editor()->Highlighter(), nullptr);
}

TEST_F(DocumentNotice, AFolderHandedOverLikeAFileOpensInTheProjectPanel)
{
    // The folder has the ending of a source file, so its name alone would suggest a document; what
    // is on disk has to decide.
    const QString folder = Path("d.pas");
    std::filesystem::create_directory(folder.toStdString());
    const QString after = Write("x.pas", "x");
    // As the command line, a drop or a second start hand files over.
    RunGuarded([&] { m_form->ShowDocuments({folder, after}); });

    EXPECT_TRUE(m_reports.isEmpty());
    // The folder takes up no tab and does not stop the file after it.
    EXPECT_EQ(TabNames(), QStringList{QStringLiteral("x.pas")});
    EXPECT_EQ(m_form->ProjectPanel()->Root(), folder);
}

} // namespace
