// The open dialog's name completion: after a typed path is confirmed with Enter, no
// completion list stays on screen to take the next keys and clicks.
#include "shell/ChildWin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "MainFormFixture.h"

namespace {

class OpenDialogCompletion : public TMainFormFixture {
protected:
    void SetUp() override
    {
        TMainFormFixture::SetUp();
        QApplication::setActiveWindow(m_form.get());
        for (const char* name : {"Unit1.pas", "Unit2.pas", "Unit10.pas", "Form1.dfm"}) {
            Write(name, "unit x;");
        }
    }

    // Keys go where a user's keys would: to an open popup, which grabs them, else to the focus.
    static QWidget* KeyTarget()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            return popup;
        }
        return QApplication::focusWidget();
    }

    static QFileDialog* OpenDialog() { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }

    // Types the text into the dialog's name field key by key, letting completion catch up,
    // then presses Enter; gives up with Esc when no completion came up.
    static void TypeAndConfirm(const QString& text)
    {
        QFileDialog* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QApplication::setActiveWindow(dialog);
        edit->setFocus();
        for (const QChar c : text) {
            QTest::keyClicks(KeyTarget(), QString(c));
            QTest::qWait(5);
        }
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000)) {
            ADD_FAILURE() << "no completion came up for " << text.toStdString();
            dialog->reject();
            return;
        }
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
    }

    // Ctrl+O where the keys go now, as the window manager would hand the activation
    // back to the main window (offscreen, nothing does).
    void PressCtrlO()
    {
        QApplication::setActiveWindow(m_form.get());
        QWidget* target = KeyTarget();
        QTest::keyClick(target != nullptr ? target : m_form.get(), Qt::Key_O, Qt::ControlModifier);
    }
};

TEST_F(OpenDialogCompletion, NoListStaysAfterEnterAndCtrlOOpensTheDialogAgain)
{
    const QStringList typed = {Path("Unit1"), Path("Form")};
    for (int i = 0; i < typed.size(); ++i) {
        SCOPED_TRACE(typed[i].toStdString());
        QTimer::singleShot(0, [&typed, i] { TypeAndConfirm(typed[i]); });
        PressCtrlO();
        ASSERT_EQ(m_form->MdiChildCount(), i + 1) << "Ctrl+O did not bring up the dialog";
        EXPECT_EQ(m_form->ActiveMdiChild()->Hint(), typed[i]);
        // The folder is read on a thread; what it brings after the dialog closed must not open a list.
        QTest::qWait(300);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

} // namespace
