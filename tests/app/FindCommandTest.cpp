// One press of Find: beeps, the not-found message, and what happens to the view.
#include "app/FindCommand.h"

#include "WatchedFind.h"
#include "search/TextSearch.h"
#include "view/TextView.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using enum TFindOption;

// Runs the find command against a small two-line document and checks its three effects: the
// selection in the view, the number of beeps and the messages shown. The fixture gives the view
// its search engine and text, and the watched command records beeps and messages so that no box
// opens. The last test uses the real message box instead and silences only the beep.
class FindCommand : public ::testing::Test {
protected:
    FindCommand()
    {
        view.SetSearchEngine(std::make_unique<TTextSearch>());
        TLineList lines;
        lines.LoadFromBytes("Gr\xF6\xDF" "e := 1;\nbegin Begin\n");
        view.SetDocument(std::move(lines));
        view.resize(300, 200);
    }
    TTextView view;
    TWatchedFindCommand command;
};

TEST_F(FindCommand, FoundSelectsWithoutBeepOrMessage)
{
    EXPECT_TRUE(command.Run(QStringLiteral("größe"), {frDown}, &view));
    EXPECT_EQ(view.SelText(), "Gr\xF6\xDF" "e");
    // Matching case passes over "begin" at column 1 and lands on column 7.
    EXPECT_TRUE(command.Run(QStringLiteral("Begin"), {frDown, frMatchCase}, &view));
    EXPECT_EQ(view.BlockBegin().Char, 7);
    EXPECT_EQ(command.beeps, 0);
    EXPECT_TRUE(command.messages.isEmpty());
}

TEST_F(FindCommand, UpSearchesBackwards)
{
    view.SetCaretXY({12, 2});
    EXPECT_TRUE(command.Run(QStringLiteral("begin"), {}, &view));
    EXPECT_EQ(view.BlockBegin().Char, 7);
    EXPECT_EQ(view.CaretXY().Char, 7);
}

TEST_F(FindCommand, MissesBeepAndSomeTellTheUser)
{
    struct Case {
        const char* what;
        QString text;
        TFindOptions options;
        bool withView;
        QString message;
    };
    // A null message means that none is expected. "Gr" fails as a whole word because it is only
    // the start of "Größe".
    const Case cases[] = {
        {"empty text: beep only", QString(), {frDown}, true, QString()},
        {"no document window: beep only", QStringLiteral("begin"), {frDown}, false, QString()},
        {"not found", QStringLiteral("ende"), {frDown}, true, QStringLiteral("\"ende\" kann nicht gefunden werden!")},
        {"whole word", QStringLiteral("Gr"), {frDown, frWholeWord}, true,
         QStringLiteral("\"Gr\" kann nicht gefunden werden!")},
        {"a character the document cannot hold", QStringLiteral("中"), {frDown}, true,
         QStringLiteral("\"中\" kann nicht gefunden werden!")},
    };
    for (const Case& c : cases) {
        // A fresh command for each case starts the beep count at zero.
        TWatchedFindCommand watched;
        view.SetCaretXY({1, 1});
        EXPECT_FALSE(watched.Run(c.text, c.options, c.withView ? &view : nullptr)) << c.what;
        EXPECT_EQ(watched.beeps, 1) << c.what;
        EXPECT_EQ(watched.messages, c.message.isNull() ? QStringList() : QStringList{c.message}) << c.what;
        EXPECT_FALSE(view.SelAvail()) << c.what;
    }
}

TEST(FindCommandMessage, IsAMessageBoxWithOneOkButtonShowingTheTextAsTyped)
{
    TTextView view;
    view.SetSearchEngine(std::make_unique<TTextSearch>());
    struct TQuietCommand : TFindCommand {
        void Beep() override {}
    } command;
    // Markup in a search text is shown as typed, not rendered.
    for (const QString& text : {QStringLiteral("x"), QStringLiteral("<b>x</b>")}) {
        QString shownText;
        // Starts at a value other than the expected one, so a box that leaves its format alone
        // fails the check below.
        Qt::TextFormat format = Qt::AutoText;
        int buttonCount = 0;
        // The box is modal; look at it and close it from the event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                ADD_FAILURE() << "no message box";
                return;
            }
            shownText = box->text();
            format = box->textFormat();
            buttonCount = static_cast<int>(box->buttons().size());
            // Run blocks until the box closes; without this click the test would hang.
            box->button(QMessageBox::Ok)->click();
        });
        // The timer fires inside the box's own event loop during this call, so the captured locals
        // are filled by the time it returns.
        EXPECT_FALSE(command.Run(text, {frDown}, &view));
        EXPECT_EQ(shownText, u'"' + text + QStringLiteral("\" kann nicht gefunden werden!"));
        EXPECT_EQ(format, Qt::PlainText) << text.toStdString();
        EXPECT_EQ(buttonCount, 1);
    }
}

} // namespace
