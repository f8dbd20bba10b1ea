// What the main window shows of its document windows: the active one's name in the title.
#include "shell/ChildWin.h"
#include "shell/TMdiTabs_class.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "MainFormFixture.h"

namespace {

class DocumentWindowList : public TMainFormFixture {
protected:
    void SetUp() override
    {
        TMainFormFixture::SetUp();
        QApplication::setActiveWindow(m_form.get());
    }

    void ClickTab(int index)
    {
        QTest::mouseClick(m_form->MdiTabs(), Qt::LeftButton, Qt::NoModifier,
                          m_form->MdiTabs()->tabRect(index).center());
    }

    void CloseActiveWithMiddleClick()
    {
        QTest::mouseClick(m_form->MdiTabs(), Qt::MiddleButton, Qt::NoModifier,
                          m_form->MdiTabs()->tabRect(m_form->MdiTabs()->currentIndex()).center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

TEST_F(DocumentWindowList, TitleNamesTheActiveDocument)
{
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora"));

    m_form->OpenDocuments({Write("Unit1.pas", "unit Unit1;"), Write("Form1.dfm", "object Form1: TForm1\nend")});
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora - Form1.dfm"));

    ClickTab(0);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora - Unit1.pas"));

    CloseActiveWithMiddleClick();
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora - Form1.dfm"));

    CloseActiveWithMiddleClick();
    EXPECT_EQ(m_form->MdiChildCount(), 0);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quellora"));
}

} // namespace
