// A file whose name is no UTF-8 (a Windows-1252 umlaut) opens from the open dialog and again from the recent list.
#include "MainFormFixture.h"

#include "documents/LineList.h"
#include "shell/ChildWin.h"
#include "shell/NativePath.h"
#include "shell/TMdiTabs_class.h"
#include "shell/ViewerSettings.h"
#include "view/TextView.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "TestFiles.h"

#include <memory>

namespace {

class NativeFileName : public TMainFormFixture {
protected:
    void BeforeCreate() override { UseOwnConfigFolder(); }
    void SetUp() override
    {
        TMainFormFixture::SetUp();
        QApplication::setActiveWindow(m_form.get());
        QApplication::processEvents();
    }

    // Types text into the open dialog once it is up, as a click on a listed name would put it there.
    static void AnswerOpenDialog(const QString& text)
    {
        QTimer::singleShot(50, [text] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            QApplication::setActiveWindow(dialog);
            edit->setFocus();
            edit->setText(text);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }

    // The window in front: its first line, its tab and the main window's caption.
    void ExpectShown(const std::string& firstLine, const QString& tab)
    {
        TMDIChild* child = m_form->ActiveMdiChild();
        ASSERT_NE(child, nullptr);
        ASSERT_GT(child->Editor()->Lines().Count(), 0);
        EXPECT_EQ(child->Editor()->Lines().Line(0), firstLine);
        EXPECT_EQ(child->TabName(), tab);
        EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora - ") + tab);
    }

};

TEST_F(NativeFileName, OpensFromTheDialogAndAgainFromTheRecentList)
{
    const std::string raw = m_dir.Write("R\xE4tsel.pas", "begin end.");
    const QString shownPath = QString::fromUtf16(u"/R\uFFFDtsel.pas").prepend(QString::fromStdString(m_dir.Path()));
    const QString shownName = QString::fromUtf16(u"R\uFFFDtsel.pas");

    AnswerOpenDialog(shownPath);
    QTest::keyClick(m_form.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(m_form->MdiChildCount(), 1);
    ExpectShown("begin end.", shownName);
    EXPECT_EQ(NativePath::Encode(m_form->ActiveMdiChild()->File().Text()), raw);
    EXPECT_EQ(m_form->ActiveMdiChild()->Hint(), shownPath) << "the status bar shows the hint";
    EXPECT_EQ(m_form->MdiTabs()->Tab(0)->Hint(), shownPath);

    // Viewer.ini holds the name's bytes as they are.
    const std::string ini = TestFiles::Slurp(m_form->ViewerSettings()->FileName());
    EXPECT_NE(ini.find("File1=" + raw + "\r\n"), std::string::npos) << ini;

    m_form->MdiChildren().front()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QMenu* recent = m_form->FileRecentMenu();
    recent->popup(m_form->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions().front()->text(), QStringLiteral("&1 ") + shownPath);
    EXPECT_TRUE(recent->actions().front()->isEnabled()) << "the file exists";
    QTest::keyClick(recent, Qt::Key_1);
    QApplication::processEvents();
    ASSERT_EQ(m_form->MdiChildCount(), 1);
    ExpectShown("begin end.", shownName);
}

} // namespace
