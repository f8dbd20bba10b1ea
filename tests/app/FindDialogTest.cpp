// The find dialog: initial state, option mapping, text limit, and that Find leaves it open.
#include "app/FindDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using enum TFindOption;
using enum TTextSearchOption;

// Checks the find dialog on its own, without a main window or a document. The tests set and click
// its controls, read the state back through Options and FindText, and count the Find signals. Two
// free functions complete the path to a search: SearchOptionsFor turns dialog options into search
// options, and EncodeSearchText turns the typed text into bytes of the view's coding.
TEST(FindDialog, StartsDownwardsCaseInsensitiveNotWholeWord)
{
    TFindDialog dialog;
    EXPECT_EQ(dialog.Options(), TFindOptions{frDown});
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.FindEdit()->maxLength(), 255);
    EXPECT_EQ(dialog.MatchCaseBox()->text().remove('&'), QStringLiteral("Groß-/Kleinschreibung"));
    EXPECT_EQ(dialog.WholeWordBox()->text().remove('&'), QStringLiteral("Nur ganzes Wort"));
    for (QWidget* control : std::initializer_list<QWidget*>{dialog.MatchCaseBox(), dialog.WholeWordBox(),
                                                            dialog.UpButton(), dialog.DownButton()}) {
        EXPECT_TRUE(control->isEnabled());
    }
}

TEST(FindDialog, OptionsFollowTheControlsAndMapToSearchOptions)
{
    struct TCase {
        TFindOptions dialog;
        TTextSearchOptions search;
    };
    // The direction is inverted on the way: a search runs forwards by default, so frDown maps to
    // nothing and its absence to tsoBackwards.
    const TCase cases[] = {
        {{frDown}, {}},
        {{}, {tsoBackwards}},
        {{frDown, frMatchCase}, {tsoMatchCase}},
        {{frWholeWord}, {tsoBackwards, tsoWholeWord}},
        {{frDown, frMatchCase, frWholeWord}, {tsoMatchCase, tsoWholeWord}},
    };
    // One dialog serves all cases, so SetOptions must also clear what the case before had set,
    // such as frMatchCase before the fourth.
    TFindDialog dialog;
    for (const TCase& c : cases) {
        dialog.SetOptions(c.dialog);
        EXPECT_EQ(dialog.Options(), c.dialog);
        EXPECT_EQ(SearchOptionsFor(dialog.Options()), c.search);
    }
    dialog.SetOptions({frDown});
    // Up and Down exclude each other, so this click alone takes frDown out of the options.
    dialog.UpButton()->click();
    dialog.MatchCaseBox()->click();
    EXPECT_EQ(dialog.Options(), TFindOptions{frMatchCase});
}

TEST(FindDialog, TextIsLimitedTo255Characters)
{
    TFindDialog dialog;
    dialog.show();
    dialog.FindEdit()->setFocus();
    // Typed as key events, the last 45 of the 300 characters must be dropped.
    QTest::keyClicks(dialog.FindEdit(), QString(300, QLatin1Char('x')));
    EXPECT_EQ(dialog.FindText().size(), 255);
}

TEST(FindDialog, EveryPressEmitsFindAndTheDialogStaysOpen)
{
    TFindDialog dialog;
    QSignalSpy finds(&dialog, &TFindDialog::Find);
    dialog.Execute();
    dialog.SetFindText(QStringLiteral("begin"));
    dialog.FindButton()->click();
    dialog.FindButton()->click();
    QTest::keyClick(dialog.FindEdit(), Qt::Key_Return);
    // Two clicks and one Return in the text field make three.
    EXPECT_EQ(finds.count(), 3);
    EXPECT_TRUE(dialog.isVisible());

    dialog.CloseButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(finds.count(), 3);
    dialog.Execute();
    EXPECT_EQ(dialog.FindText(), QStringLiteral("begin")) << "the text survives closing";
}

TEST(FindDialog, SearchTextBecomesTheViewsBytes)
{
    // The expected literal is split after \xDF because the following "e" is a hex digit and would
    // be read into the escape.
    EXPECT_EQ(EncodeSearchText(QStringLiteral("Größe €"), TCellCoding::ccWindows1252),
              std::optional<std::string>("Gr\xF6\xDF" "e \x80"));
    // A character the code page lacks yields no value at all, not a substitute that would match
    // something else.
    EXPECT_EQ(EncodeSearchText(QStringLiteral("中"), TCellCoding::ccWindows1252), std::nullopt);
    EXPECT_EQ(EncodeSearchText(QStringLiteral("中"), TCellCoding::ccUtf8), std::optional<std::string>("\xE4\xB8\xAD"));
}

} // namespace
