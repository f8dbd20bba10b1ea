// The notice line's buttons: one or two, beside the text or, in a narrow window, under it
// with their whole captions.
#include "shell/NoticeBar.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh window with a notice bar in it, gives the bar a text and captions through
// Show, and resizes the window. Processing the pending events lets the layout settle, so positions
// and heights can be compared straight afterwards. One test walks a single bar through several
// widths in a row, so each step also checks that nothing is left over from the last one; the other
// clicks both buttons and counts their signals.
class NoticeBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_window);
        // As in a document window, which the reader may make narrower than the line would like.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        // The window is the parent and deletes the bar, so the plain pointer needs no cleanup.
        m_bar = new TNoticeBar(&m_window);
        layout->addWidget(m_bar);
        layout->addStretch(1);
        m_window.show();
    }
    void ResizeTo(int width)
    {
        m_window.resize(width, 200);
        // The new width reaches the bar through queued layout events; without this call the checks
        // could read the old geometry.
        QApplication::processEvents();
    }
    // Every shown button shows its whole caption and lies inside the line.
    void ExpectWholeButtons() const
    {
        // A hidden button is skipped, so this passes when no button is shown; visibility has to be
        // checked separately.
        for (const QPushButton* button : {m_bar->Button(), m_bar->SecondButton()}) {
            if (button->isVisible()) {
                SCOPED_TRACE(button->text().toStdString());
                EXPECT_GE(button->width(), button->sizeHint().width());
                EXPECT_TRUE(m_bar->rect().contains(QRect(button->mapTo(m_bar, QPoint(0, 0)), button->size())));
            }
        }
    }

    QWidget m_window;
    TNoticeBar* m_bar = nullptr;
};

TEST_F(NoticeBar, TwoButtonsStandBesideTheTextOrUnderItWhenTheWindowIsNarrow)
{
    m_bar->Show(TNoticeBar::TLevel::nlInformation, QStringLiteral("Diese Datei ist vermutlich Unicode (UTF-8)."),
                QStringLiteral("Als Unicode (UTF-8) anzeigen"), QStringLiteral("Immer automatisch erkennen"));
    ResizeTo(1000);
    EXPECT_FALSE(m_bar->ButtonsBelowText());
    EXPECT_EQ(m_bar->Button()->y(), m_bar->SecondButton()->y());
    ExpectWholeButtons();
    // Kept for the end of the test, where the same width must give the same height again.
    const int oneRow = m_bar->height();

    ResizeTo(300);
    EXPECT_TRUE(m_bar->ButtonsBelowText());
    ExpectWholeButtons();
    EXPECT_GT(m_bar->Button()->mapTo(m_bar, QPoint(0, 0)).y(), m_bar->CloseButton()->y()) << "on a row of their own";

    ResizeTo(220);
    ExpectWholeButtons();
    EXPECT_GT(m_bar->SecondButton()->y(), m_bar->Button()->y()) << "one above the other where a row does not fit";

    // Wider than the stacked case but still too narrow for text and buttons in one row, so this
    // step undoes only the stacking.
    ResizeTo(450);
    EXPECT_TRUE(m_bar->ButtonsBelowText());
    ExpectWholeButtons();
    EXPECT_EQ(m_bar->Button()->y(), m_bar->SecondButton()->y()) << "side by side again where they fit";

    ResizeTo(1000);
    EXPECT_FALSE(m_bar->ButtonsBelowText()) << "and back beside it";
    EXPECT_EQ(m_bar->Button()->y(), m_bar->SecondButton()->y());
    EXPECT_EQ(m_bar->height(), oneRow) << "no room kept for the rows it had";

    // A notice without buttons keeps one row however narrow.
    m_bar->Show(TNoticeBar::TLevel::nlWarning, QStringLiteral("Datei nicht gefunden"));
    ResizeTo(300);
    EXPECT_FALSE(m_bar->ButtonsBelowText());
    EXPECT_FALSE(m_bar->Button()->isVisible());
    EXPECT_FALSE(m_bar->SecondButton()->isVisible());
}

TEST_F(NoticeBar, EachButtonReportsItsOwnClick)
{
    m_bar->Show(TNoticeBar::TLevel::nlInformation, QStringLiteral("x"), QStringLiteral("Eins"), QStringLiteral("Zwei"));
    ResizeTo(600);
    // Both spies start after Show and the resize, so they count nothing but the clicks below.
    QSignalSpy first(m_bar, &TNoticeBar::ButtonClicked);
    QSignalSpy second(m_bar, &TNoticeBar::SecondButtonClicked);
    QTest::mouseClick(m_bar->SecondButton(), Qt::LeftButton);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(second.count(), 1);
    QTest::mouseClick(m_bar->Button(), Qt::LeftButton);
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(second.count(), 1);
    EXPECT_EQ(m_bar->Text(), QStringLiteral("x")) << "the owner decides what a click does";
}

} // namespace
