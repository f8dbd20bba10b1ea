// The About box: fixed content, the page it opens on, how it closes and that it is modal.
#include "shell/About.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Splits at the line feeds toPlainText puts between blocks, so a line wrapped on screen still
// counts as one entry. Empty lines stay as empty strings, and a text ending in a line feed gives
// an empty last entry.
QStringList LinesOf(const QPlainTextEdit* memo) { return memo->toPlainText().split(QLatin1Char('\n')); }

// Runs the box modally; while it is open, check runs and then closes it
// (check may also close it itself).
int RunModal(TAboutBox& box, const std::function<void(TAboutBox&)>& check)
{
    // exec blocks until the box closes, so the check has to be queued beforehand. The zero timer
    // fires in the event loop exec starts, when the box is already on screen; with the box as
    // context object, the call is dropped if the box dies first.
    QTimer::singleShot(0, &box, [&box, check] {
        check(box);
        // A check that closed the box has already fixed the result, and a click now would turn a
        // Rejected into Accepted. If the box is still open, this click is what lets exec return,
        // so the test does not hang.
        if (box.isVisible()) {
            box.CloseB()->click();
        }
    });
    return box.exec();
}

TEST(AboutBox, HasItsCaptionSizeAndTopPanel)
{
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Info über"));
    EXPECT_EQ(box.minimumSize(), QSize(385, 392));
    EXPECT_EQ(box.maximumSize(), QSize(385, 392));
    EXPECT_FALSE(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    const auto* label1 = box.findChild<QLabel*>(QStringLiteral("Label1"));
    const auto* label2 = box.findChild<QLabel*>(QStringLiteral("Label2"));
    const auto* image1 = box.findChild<QLabel*>(QStringLiteral("Image1"));
    // findChild gives null when no descendant has that name and type; the assertion ends the test
    // before the pointers are used.
    ASSERT_TRUE(label1 && label2 && image1);
    EXPECT_EQ(label1->text(), QStringLiteral("Quellora"));
    EXPECT_TRUE(label1->font().bold());
    EXPECT_EQ(label2->text(), QStringLiteral("Version: 0.2"));
    EXPECT_EQ(image1->pixmap().size(), QSize(31, 28));
    // A blank or one-tone gray pixmap of the right size would pass the size check above, so some
    // colour is asked for as well.
    EXPECT_FALSE(image1->pixmap().toImage().allGray()) << "the program picture did not render";

    const QTabWidget* pages = box.PageControl1();
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Lizenz"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("ChangeLog"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Credits"));

    EXPECT_EQ(box.CloseB()->text(), QStringLiteral("Schlie&ßen"));
    EXPECT_EQ(box.CloseB()->size(), QSize(75, 25));
    for (const QPlainTextEdit* memo : {box.LicenseM(), box.ChangeLogM(), box.Memo1()}) {
        EXPECT_TRUE(memo->isReadOnly());
        // Wrapping at the widget's width is display only and adds no line breaks to the text, so
        // the line counts of the next test do not depend on the box's size.
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }
    EXPECT_EQ(box.LicenseM()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box.ChangeLogM()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box.Memo1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(AboutBox, PagesHoldTheirTextsLineForLine)
{
    TAboutBox box;
    const QStringList licence = LinesOf(box.LicenseM());
    ASSERT_GT(licence.size(), 400);
    EXPECT_EQ(licence[0], QStringLiteral("Mozilla Public License Version 1.1"));
    EXPECT_EQ(licence[1], QString());
    EXPECT_EQ(licence[2], QStringLiteral("1. Definitions."));
    EXPECT_TRUE(licence.contains(QStringLiteral("EXHIBIT A -Mozilla Public License.")));
    EXPECT_FALSE(licence.last().isEmpty());

    const QStringList changeLog = LinesOf(box.ChangeLogM());
    ASSERT_EQ(changeLog.size(), 14);
    EXPECT_EQ(changeLog[0], QStringLiteral("Version 0.2"));
    EXPECT_EQ(changeLog[1], QString(18, QLatin1Char('-')));
    EXPECT_EQ(changeLog[5], QString());
    EXPECT_EQ(changeLog[7], QString(18, QLatin1Char('-')));
    EXPECT_EQ(changeLog[9], QStringLiteral(" + anzeigen von Pascal/Delphi-Source und Formular-Dateien(auch Binary)"));
    EXPECT_EQ(changeLog[13], QStringLiteral(" + Highlighting"));

    const QStringList credits = LinesOf(box.Memo1());
    ASSERT_EQ(credits.size(), 11);
    EXPECT_EQ(credits[0], QStringLiteral("An dieser Stelle möchte ich allen danken, die auch an diesem Projekt "));
    EXPECT_EQ(credits[1], QStringLiteral("beteiligt "));
    EXPECT_EQ(credits[2], QStringLiteral("waren:"));
    EXPECT_EQ(credits[5], QStringLiteral("(für kompetente Hilfe)"));
    EXPECT_EQ(credits[8], QStringLiteral("(auf deren Hilfe ich mich ebenfalls verlassen konnte)"));
    // From index 3 on the lines repeat in threes: empty, entry, remark. That gives 3, 4, 5, then
    // 6, 7, 8, and 9 with 10, the last of the eleven lines, which has no remark after it.
    for (const int entry : {4, 7, 10}) {
        EXPECT_TRUE(credits[entry].startsWith(QStringLiteral(" - "))) << entry;
    }
    for (const int empty : {3, 6, 9}) {
        EXPECT_TRUE(credits[empty].isEmpty()) << empty;
    }
    EXPECT_TRUE(credits[10].contains(QStringLiteral("Qt")));
}

TEST(AboutBox, OpensOnLizenzEveryTimeAndClosesWithOk)
{
    // The first pass leaves the box on page 2, so a page remembered outside the object would show
    // up as openedOn 2 in the second pass.
    for (int run = 0; run < 2; ++run) {
        TAboutBox box;
        int openedOn = -1;
        const int result = RunModal(box, [&openedOn](TAboutBox& shown) {
            openedOn = shown.PageControl1()->currentIndex();
            shown.PageControl1()->setCurrentIndex(2); // leave it on another page
        });
        EXPECT_EQ(openedOn, 0) << "run " << run;
        EXPECT_EQ(result, QDialog::Accepted);
    }
}

TEST(AboutBox, BlocksOtherWindowsWhileOpen)
{
    QWidget main;
    auto* button = new QPushButton(QStringLiteral("x"), &main);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const auto clickButton = [&main, button] {
        // The click goes to the native window, where Qt holds back input for windows blocked by a
        // modal one. Sent straight to the button it would bypass that block and count in either
        // case. The button's centre therefore has to be mapped to window coordinates.
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, button->mapTo(&main, button->rect().center()));
    };
    clickButton();
    ASSERT_EQ(clicks, 1) << "the click does not reach the button even without the box";

    TAboutBox box;
    bool modal = false;
    RunModal(box, [&](TAboutBox& shown) {
        modal = QApplication::activeModalWidget() == &shown;
        clickButton();
    });
    EXPECT_TRUE(modal);
    EXPECT_EQ(clicks, 1);
}

TEST(AboutBox, EscapeAndEnterCloseItWhereverTheFocusIs)
{
    const struct {
        const char* what;
        Qt::Key key;
        // A plain function pointer is enough because the lambdas capture nothing. The box is
        // passed in later, since each case gets its own and none exists yet when the table is
        // built.
        QWidget* (*focus)(TAboutBox&);
        int result;
    } cases[] = {
        {"Escape in the licence", Qt::Key_Escape, [](TAboutBox& b) -> QWidget* { return b.LicenseM(); },
         QDialog::Rejected},
        {"Enter in the licence", Qt::Key_Return, [](TAboutBox& b) -> QWidget* { return b.LicenseM(); },
         QDialog::Accepted},
        {"keypad Enter on the pages", Qt::Key_Enter, [](TAboutBox& b) -> QWidget* { return b.PageControl1(); },
         QDialog::Accepted},
        {"Enter on the button", Qt::Key_Return, [](TAboutBox& b) -> QWidget* { return b.CloseB(); },
         QDialog::Accepted},
        {"Escape on the button", Qt::Key_Escape, [](TAboutBox& b) -> QWidget* { return b.CloseB(); },
         QDialog::Rejected},
    };
    for (const auto& c : cases) {
        TAboutBox box;
        bool closedByKey = false;
        const int result = RunModal(box, [&](TAboutBox& shown) {
            QApplication::setActiveWindow(&shown);
            QWidget* target = c.focus(shown);
            target->setFocus();
            // The key goes to the widget that really holds the focus, which can be a part of the
            // target, such as the tab bar of the pages. If the window did not become active there
            // is no focus widget, and the target gets the key directly.
            QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : target, c.key);
            // Read before RunModal can click the button; otherwise a key without effect would
            // still end in Accepted and look like a success.
            closedByKey = !shown.isVisible();
        });
        EXPECT_TRUE(closedByKey) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(box.windowTitle(), QString::fromUtf8("Info über")) << c.what;
    }
}

// Records the focus at the start and after each of three Tab presses: pages, licence text, button,
// pages again. The first and last stops may be the tab widget or something inside it, hence the
// ancestor check.
TEST(AboutBox, TabGoesFromThePagesToTheCloseButton)
{
    TAboutBox box;
    QWidgetList order;
    RunModal(box, [&order](TAboutBox& shown) {
        QApplication::setActiveWindow(&shown);
        order << QApplication::focusWidget();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
    });
    ASSERT_EQ(order.size(), 4);
    EXPECT_TRUE(order[0] == box.PageControl1() || box.PageControl1()->isAncestorOf(order[0]));
    EXPECT_EQ(order[1], box.LicenseM());
    EXPECT_EQ(order[2], box.CloseB());
    EXPECT_TRUE(order[3] == box.PageControl1() || box.PageControl1()->isAncestorOf(order[3]));
}

} // namespace
