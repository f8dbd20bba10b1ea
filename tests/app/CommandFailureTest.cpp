// Commands that fail when started from a shortcut, a menu, a toolbar button, a dialog button or a drop:
// the error box appears, the flow stops where it should, and the program goes on working.
#include "MainFormFixture.h"

#include "app/FindCommand.h"
#include "app/FindDialog.h"
#include "platform/Exceptions.h"
#include "shell/ChildWin.h"
#include "shell/TMdiTabs_class.h"
#include "view/TextView.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include "ReportCollector.h"
#include "TestFiles.h"

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Answers the modal windows the commands bring up, from the event loop: types the next
// queued text into an open dialog and confirms it with Enter, and closes message boxes.
// Collects the failures reported meanwhile.
class TModalAnswerer {
public:
    TModalAnswerer()
    {
        // The timer is a member, so the connection ends with it and the captured pointer cannot
        // outlive this object.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        // A modal window runs an event loop of its own inside the command that opened it. The
        // timer fires there as well, so Answer() gets its turn while the test is still waiting for
        // the command to return.
        m_timer.start(5);
    }
    TModalAnswerer(const TModalAnswerer&) = delete;
    TModalAnswerer& operator=(const TModalAnswerer&) = delete;

    // Must be called before the command starts, because the command blocks in its dialog. Each
    // text serves one dialog, in the order queued; with none left, Answer() leaves a file dialog
    // open.
    void TypeInOpenDialog(const QString& text) { m_typed.append(text); }
    const QStringList& Reports() const { return m_reports.Reports(); }
    void ClearReports() { m_reports.Clear(); }

private:
    void Answer()
    {
        // Without a modal window this is null, both casts give null, and the tick does nothing.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->done(QMessageBox::Ok);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog != nullptr && !m_typed.isEmpty()) {
            // This is the object name Qt's own file dialog gives its name field, so the dialog has
            // to be the widget one, not the platform's.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Keyboard focus takes effect only in the active window, and offscreen no window
            // manager activates the dialog.
            QApplication::setActiveWindow(dialog);
            edit->setFocus();
            // The text leaves the queue before Enter is sent, so a later tick cannot type it a
            // second time.
            edit->setText(m_typed.takeFirst());
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }

    QTimer m_timer;
    QStringList m_typed;
    TReportCollector m_reports;
};

class CommandFailure : public TMainFormFixture {
protected:
    void SetUp() override
    {
        // The base class comes first: it provides the form that is activated next.
        TMainFormFixture::SetUp();
        QApplication::setActiveWindow(m_form.get());
        QApplication::processEvents();
    }

    using TMainFormFixture::Write;
    // Without the using declaration above, this overload would hide the two-argument Write() it
    // calls.
    QString Write(const std::string& name) { return Write(name, "begin end."); }
    // A socket has a directory entry like a file, but open() refuses it whatever its permissions,
    // so the failure also occurs for root.
    QString Socket(const std::string& name) { return QString::fromStdString(TestFiles::MakeSocket(m_dir / name)); }
    // The file dialog takes several names from one line if each is in double quotes.
    static QString Quoted(const QString& path) { return u'"' + path + u'"'; }

    // The view of the active document window, given the keyboard focus. A window manager
    // gives the main window back its activation when a modal window closes; offscreen, the test does.
    TTextView* FocusedView() const
    {
        // A document window must be open, since the active child is used without a check.
        QApplication::setActiveWindow(m_form.get());
        TTextView* view = m_form->ActiveMdiChild()->Editor();
        view->setFocus();
        QApplication::processEvents();
        return view;
    }

    // Constructed with the fixture, before SetUp(), and destroyed after TearDown(), so it goes on
    // answering, and keeps its reports, when a test sets the form up several times.
    TModalAnswerer m_answerer;
};

TEST_F(CommandFailure, OpenStopsAtTheUnopenableFileWhicheverWayItIsStarted)
{
    struct Case {
        const char* way;
        std::function<void(TMainForm&, TTextView* focusedView)> open;
    };
    const Case cases[] = {
        {"Ctrl+O in a view", [](TMainForm&, TTextView* view) { QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier); }},
        {"menu by keyboard",
         [](TMainForm&, TTextView* view) {
             // Alt+D opens the menu by its mnemonic and F then picks the entry in the popup. The
             // assertion between them leaves only this lambda, not the test.
             QTest::keyClick(view, Qt::Key_D, Qt::AltModifier);
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_NE(menu, nullptr);
             QTest::keyClick(menu, Qt::Key_F);
         }},
        {"toolbar button",
         [](TMainForm& form, TTextView*) {
             QWidget* button = form.ActionToolBar1()->widgetForAction(form.FileOpen2());
             ASSERT_NE(qobject_cast<QToolButton*>(button), nullptr);
             QTest::mouseClick(button, Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Each way starts with a new form. gtest has already called SetUp() before the body, so
        // the first pass repeats it.
        SetUp();
        // Gives FocusedView() a view, without which no shortcut could be sent.
        m_form->OpenDocuments({Write("start.pas")});
        const QString socket = Socket("locked.pas");
        // The answerer outlives the pass, so reports of the previous one would spoil the count
        // below.
        m_answerer.ClearReports();
        m_answerer.TypeInOpenDialog(Quoted(Write("first.pas")) + u' ' + Quoted(socket) + u' ' +
                                    Quoted(Write("never.pas")));
        c.open(*m_form, FocusedView());
        QApplication::processEvents();
        ASSERT_EQ(m_answerer.Reports().size(), 1);
        EXPECT_TRUE(m_answerer.Reports()[0].startsWith(QStringLiteral("Datei ") + socket + u' '));
        // The socket still gets its window and tab, but the files after it are not opened:
        // never.pas is missing.
        EXPECT_EQ(TabNames(), (QStringList{"start.pas", "first.pas", "locked.pas"}));

        // The program goes on: the same shortcut opens the next file.
        m_answerer.TypeInOpenDialog(Write("next.pas"));
        QTest::keyClick(FocusedView(), Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(TabNames(), (QStringList{"start.pas", "first.pas", "locked.pas", "next.pas"}));
        EXPECT_EQ(m_answerer.Reports().size(), 1);
        TearDown();
        // A Unix socket cannot be bound to a path that exists, so the name has to be free for the
        // next pass.
        std::filesystem::remove(m_dir / "locked.pas");
    }
}

TEST_F(CommandFailure, ADroppedUnopenableFileSaysWhyInItsWindowAndTheRestOpen)
{
    QMimeData data;
    // The name contains markup, which the tab and the notice must carry unchanged.
    const QString socket = Socket("locked<br>x.pas");
    data.setUrls({QUrl::fromLocalFile(Write("first.pas")), QUrl::fromLocalFile(socket),
                  QUrl::fromLocalFile(Write("never.pas"))});
    // A scroll area receives its drops on the viewport, not on the area itself.
    QWidget* target = m_form->MdiArea()->viewport();
    // The enter event goes first, as in a real drag. Both events are sent, not posted, so the drop
    // has been handled when sendEvent() returns.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_TRUE(m_answerer.Reports().isEmpty()) << "no message box stops the drop";
    // Unlike files from the open dialog, those after the failure are opened as well.
    EXPECT_EQ(TabNames(), (QStringList{"first.pas", "locked<br>x.pas", "never.pas"}));
    const TMDIChild* locked = Children().at(1);
    EXPECT_TRUE(locked->Notice().startsWith(QStringLiteral("Datei ") + socket + u' ')) << locked->Notice().toStdString();
}

TEST_F(CommandFailure, AFailingFindIsReportedAndTheDialogStaysUsable)
{
    // A find command whose work fails the way a platform error would.
    struct TFailingCommand : TFindCommand {
        int runs = 0;
        // Both searches below end in this call, so throwing here makes each of them fail, and the
        // counter shows that the second one ran at all.
        void Beep() override
        {
            ++runs;
            throw Exception("Suche fehlgeschlagen");
        }
    };
    auto command = std::make_unique<TFailingCommand>();
    // The form takes ownership of the command; this pointer only observes it and is valid as long
    // as the form keeps it.
    TFailingCommand* failing = command.get();
    m_form->SetFindCommand(std::move(command));
    m_form->OpenDocuments({Write("a.pas")});

    QTest::keyClick(FocusedView(), Qt::Key_F, Qt::ControlModifier);
    TFindDialog* dialog = m_form->FindDialog1();
    ASSERT_TRUE(dialog->isVisible());
    auto* edit = dialog->findChild<QLineEdit*>();
    QPushButton* findButton = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // The ampersand marks the mnemonic and is part of the text a button returns.
        if (button->text() == QStringLiteral("&Weitersuchen")) {
            findButton = button;
        }
    }
    ASSERT_NE(findButton, nullptr);

    // The search is started by mouse and then by Enter in the field. Each failure must be caught
    // and reported before the next line runs, which gives two equal reports and leaves the dialog
    // open.
    QTest::mouseClick(findButton, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(failing->runs, 2);
    EXPECT_EQ(m_answerer.Reports(), (QStringList{"Suche fehlgeschlagen", "Suche fehlgeschlagen"}));
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
