// The text view's model under keyboard, mouse and API use: caret, selection, clipboard, scrolling, wrap, read-only.
#include "view/TextView.h"

#include "highlight/TestHighlighter.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "CoordText.h"

#include <functional>
#include <string>
#include <vector>

namespace {


// Drives a shown text view through key events, mouse events on its viewport and direct calls, then
// reads back caret, selection, top row, text and painted pictures. Google Test builds a new
// fixture for each test, so options, wrap and document start afresh there, while steps within one
// test build on each other. Most tests call the fixture's loader first and then act, since a new
// document resets caret, selection and scroll position. Columns and lines count from 1, a
// selection's end column is exclusive, and positions are compared as "column,line" text.
class TextView : public ::testing::Test {
protected:
    // Shown, so that sizes reach the viewport at once.
    TextView()
    {
        view.resize(400, 300);
        view.show();
    }
    // Builds a separate line list and moves it into the view, so each call replaces the whole
    // document. A trailing "\n" yields one more, empty line.
    void Load(const std::string& bytes)
    {
        TLineList lines;
        lines.LoadFromBytes(bytes);
        view.SetDocument(std::move(lines));
    }
    // The centre of the cell at 1-based column and display row, in viewport pixels.
    QPoint CellCentre(int column, int row) const
    {
        const TViewStyle& style = view.Style();
        // x is one pixel inside the cell's left edge rather than its middle, so a click puts the
        // caret before that column: column 3 gives the left margin plus two character widths plus
        // 1. Sideways scrolling is not taken into account, so the view must stand at its leftmost
        // column. The row counts from the top of the document, hence the subtraction of the top
        // line.
        return {TViewStyle::kTextLeft + (column - 1) * style.CharWidth() + 1,
                (row - view.TopLine()) * style.LineHeight() + style.LineHeight() / 2};
    }
    using TKeys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    // Sends a press and a release for each pair, in order, to the view itself; the mouse tests
    // address the viewport instead.
    void Keys(const TKeys& keys)
    {
        for (const auto& [key, modifiers] : keys) {
            QTest::keyClick(&view, key, modifiers);
        }
    }
    TTextView view;
};

TEST_F(TextView, KeyboardMovesTheCaret)
{
    struct Case {
        const char* what;
        TBufferCoord start;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        TBufferCoord caret;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Lines: "abc  ", "\tx", "", "last line"
    const Case cases[] = {
        {"right", {1, 1}, {{Qt::Key_Right, none}, {Qt::Key_Right, none}}, {3, 1}},
        {"left at line start goes to the line above's end", {1, 2}, {{Qt::Key_Left, none}}, {6, 1}},
        {"right past the end with scroll past end of line", {6, 1}, {{Qt::Key_Right, none}}, {7, 1}},
        {"enhanced end: last non-blank first", {1, 1}, {{Qt::Key_End, none}}, {4, 1}},
        {"enhanced end: then the real end", {1, 1}, {{Qt::Key_End, none}, {Qt::Key_End, none}}, {6, 1}},
        {"end on a line without trailing blanks", {1, 4}, {{Qt::Key_End, none}}, {10, 4}},
        {"home", {5, 4}, {{Qt::Key_Home, none}}, {1, 4}},
        {"down lands on the nearer edge of a tab", {3, 1}, {{Qt::Key_Down, none}}, {1, 2}},
        {"up keeps the wanted column over shorter lines", {7, 4}, {{Qt::Key_Up, none}, {Qt::Key_Up, none}, {Qt::Key_Up, none}}, {7, 1}},
        {"up onto a tab lands on its nearer edge", {7, 4}, {{Qt::Key_Up, none}, {Qt::Key_Up, none}}, {2, 2}},
        {"up on the first line stays", {2, 1}, {{Qt::Key_Up, none}}, {2, 1}},
        {"ctrl end", {1, 1}, {{Qt::Key_End, ctrl}}, {10, 4}},
        {"ctrl home", {4, 3}, {{Qt::Key_Home, ctrl}}, {1, 1}},
        {"page down stops on the last line", {1, 1}, {{Qt::Key_PageDown, none}}, {1, 4}},
    };
    Load("abc  \n\tx\n\nlast line");
    for (const Case& c : cases) {
        // Placing the caret afresh makes the cases independent of each other, including the wanted
        // column left over from earlier vertical moves.
        view.SetCaretXY(c.start);
        Keys(c.keys);
        EXPECT_EQ(CoordText(view.CaretXY()), CoordText(c.caret)) << c.what;
        EXPECT_FALSE(view.SelAvail()) << c.what;
    }
}

TEST_F(TextView, WithoutScrollPastEndOfLineRightWrapsToTheNextLine)
{
    Load("ab\ncd");
    view.SetOptions(TTextView::DefaultOptions() - TViewOption::eoScrollPastEol);
    view.SetCaretXY({3, 1});
    Keys({{Qt::Key_Right, Qt::NoModifier}});
    EXPECT_EQ(CoordText(view.CaretXY()), "1,2");
    view.SetCaretXY({9, 1}); // clamped to the line's end
    EXPECT_EQ(CoordText(view.CaretXY()), "3,1");
}

TEST_F(TextView, PlainEndKeyGoesToTheEnd)
{
    Load("ab  ");
    view.SetOptions(TTextView::DefaultOptions() - TViewOption::eoEnhanceEndKey);
    Keys({{Qt::Key_End, Qt::NoModifier}});
    // Four characters put the real end at column 5; the enhanced key would have stopped at column
    // 3, behind the "b".
    EXPECT_EQ(CoordText(view.CaretXY()), "5,1");
}

TEST_F(TextView, ShiftExtendsTheSelectionFromTheAnchor)
{
    Load("alpha\nbeta\ngamma");
    view.SetCaretXY({2, 1});
    Keys({{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}});
    EXPECT_EQ(CoordText(view.BlockBegin()), "2,1");
    EXPECT_EQ(CoordText(view.BlockEnd()), "3,2");
    EXPECT_EQ(view.SelText(), "lpha\r\nbe");
    // The caret jumps in front of the anchor. The anchor, still 2,1, now becomes the block's end.
    Keys({{Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier}});
    EXPECT_EQ(CoordText(view.BlockBegin()), "1,1");
    EXPECT_EQ(CoordText(view.BlockEnd()), "2,1");
    Keys({{Qt::Key_Right, Qt::NoModifier}});
    EXPECT_FALSE(view.SelAvail());
}

TEST_F(TextView, SelectionIsOrderedAndClampedToTheText)
{
    Load("one\ntwo\nthree");
    // The first argument is the anchor and the second the caret. Begin and end are sorted, but the
    // caret stays where it was asked for, here at the beginning.
    view.SetSelection({3, 3}, {2, 1});
    EXPECT_EQ(CoordText(view.BlockBegin()), "2,1");
    EXPECT_EQ(CoordText(view.BlockEnd()), "3,3");
    EXPECT_EQ(CoordText(view.CaretXY()), "2,1");
    EXPECT_EQ(view.SelText(), "ne\r\ntwo\r\nth");

    // Both ends lie outside the text. The last line is 3, and the selected text ends with "three"
    // whatever column the end keeps.
    view.SetSelection({0, -5}, {99, 99});
    EXPECT_EQ(CoordText(view.BlockBegin()), "1,1");
    EXPECT_EQ(view.BlockEnd().Line, 3);
    EXPECT_EQ(view.SelText(), "one\r\ntwo\r\nthree");
}

TEST_F(TextView, SelectionChangesAreSignalledOnce)
{
    Load("alpha\nbeta\ngamma");
    QSignalSpy spy(&view, &TTextView::SelectionChanged);
    struct Case {
        const char* what;
        std::function<void()> act;
        int emitted;
    };
    // The order matters, as each case starts from the state the previous one left. Down and End
    // put the caret at 5,2, and Shift+Left then selects the last "a" of "beta". Setting the
    // block's end as anchor and its begin as caret repeats exactly that state, so nothing is
    // signalled.
    const Case cases[] = {
        {"caret moves, nothing selected", [&] { Keys({{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_End, Qt::NoModifier}}); }, 0},
        {"shift extends", [&] { Keys({{Qt::Key_Left, Qt::ShiftModifier}}); }, 1},
        {"the same selection set again", [&] { view.SetSelection(view.BlockEnd(), view.BlockBegin()); }, 0},
        {"select all", [&] { view.SelectAll(); }, 1},
        {"a new document drops the selection", [&] { Load("other"); }, 1},
        {"setting the caret without a selection", [&] { view.SetCaretXY({3, 1}); }, 0},
        {"double click selects a word", [&] { QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 1)); }, 1},
    };
    for (const Case& c : cases) {
        // Clearing the spy makes the count cover this case alone, without the signals of earlier
        // ones.
        spy.clear();
        c.act();
        EXPECT_EQ(spy.count(), c.emitted) << c.what;
    }
}

TEST_F(TextView, CopyPutsUnicodeTextOnTheClipboard)
{
    // Each byte stands for one Windows-1252 character: E4 is "ä", 80 is the euro sign and FF is
    // "ÿ".
    Load("x\xE4\x80\xFF\ny\tz\n");
    QApplication::clipboard()->setText(QStringLiteral("before"));
    view.CopyToClipboard(); // nothing selected: clipboard untouched
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    view.SelectAll();
    EXPECT_EQ(CoordText(view.BlockEnd()), "1,3");
    view.CopyToClipboard();
    // Lines are joined with this platform's line end, so the text pastes back line for line.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("x\u00E4\u20AC\u00FF\ny\tz\n"));
    QPlainTextEdit pasted;
    pasted.paste();
    EXPECT_EQ(pasted.toPlainText(), QString::fromUtf8("x\u00E4\u20AC\u00FF\ny\tz\n"));
    // Three blocks show that the line breaks were neither doubled nor lost on the way through the
    // clipboard.
    EXPECT_EQ(pasted.blockCount(), 3);

    view.SetSelection({2, 1}, {3, 1});
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("\u00E4"));
}

TEST_F(TextView, CtrlASelectsAll)
{
    Load("ab\ncd");
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.SelText(), "ab\r\ncd");
}

TEST_F(TextView, TypingPastingAndDeletingChangeNothing)
{
    Load("keep me\nas i am");
    // A selection is set and the clipboard filled, so that a paste, cut or typed letter would have
    // something to replace and to insert.
    view.SetSelection({1, 1}, {5, 1});
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    Keys({{Qt::Key_X, Qt::NoModifier},
          {Qt::Key_Backspace, Qt::NoModifier},
          {Qt::Key_Delete, Qt::NoModifier},
          {Qt::Key_Return, Qt::NoModifier},
          {Qt::Key_V, Qt::ControlModifier},
          {Qt::Key_X, Qt::ControlModifier},
          {Qt::Key_Tab, Qt::NoModifier}});
    QTest::keyClicks(&view, "typed");
    EXPECT_EQ(view.Lines().Count(), 2);
    EXPECT_EQ(view.Lines().Line(0), "keep me");
    EXPECT_EQ(view.Lines().Line(1), "as i am");
    // The selection must survive as well: ignored keys neither move the caret nor drop the block.
    EXPECT_EQ(view.SelText(), "keep");
}

TEST_F(TextView, ANewDocumentResetsCaretSelectionAndScroll)
{
    view.resize(400, 200);
    std::string many;
    for (int i = 0; i < 100; ++i) {
        many += "line\n";
    }
    Load(many);
    // Caret, selection and scroll position all lie beyond the one-line document loaded next, so
    // any of them left over would show.
    view.SetSelection({1, 50}, {3, 60});
    view.SetTopLine(40);
    Load("fresh");
    EXPECT_EQ(CoordText(view.CaretXY()), "1,1");
    EXPECT_FALSE(view.SelAvail());
    EXPECT_EQ(view.TopLine(), 1);
    // A list without any lines is allowed too: the count is 0, yet the caret still has a position,
    // 1,1.
    view.SetDocument(TLineList());
    EXPECT_EQ(view.Lines().Count(), 0);
    EXPECT_EQ(CoordText(view.CaretXY()), "1,1");
}

TEST_F(TextView, TopLineIsClampedByScrollPastEndOfFile)
{
    view.resize(400, 200);
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += std::to_string(i) + "\n";
    }
    Load(text); // 101 lines, the last empty
    const int rows = view.LinesInWindow();
    ASSERT_GT(rows, 2);
    view.SetTopLine(1000);
    // The last line may go no higher than the bottom row. With 10 rows, for example, the top stops
    // at 92 and rows 92 to 101 are shown.
    EXPECT_EQ(view.TopLine(), 101 - rows + 1);
    view.SetOptions(TTextView::DefaultOptions() + TViewOption::eoScrollPastEof);
    view.SetTopLine(1000);
    // With this option the last line itself may become the top one.
    EXPECT_EQ(view.TopLine(), 101);
    view.SetTopLine(-3);
    EXPECT_EQ(view.TopLine(), 1);
}

TEST_F(TextView, CaretStaysVisibleWhilePaging)
{
    view.resize(400, 200);
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "x\n";
    }
    Load(text);
    const int page = view.LinesInWindow();
    Keys({{Qt::Key_PageDown, Qt::NoModifier}});
    EXPECT_EQ(view.CaretXY().Line, 1 + page);
    // Page Down moves the caret and the top line by the same amount, so the caret keeps its row on
    // the screen.
    EXPECT_EQ(view.TopLine(), 1 + page);
    Keys({{Qt::Key_End, Qt::ControlModifier}});
    const int caretRow = view.DisplayRowOf(view.CaretXY());
    EXPECT_GE(caretRow, view.TopLine());
    EXPECT_LT(caretRow, view.TopLine() + view.LinesInWindow());
}

TEST_F(TextView, WordWrapMapsRowsAndTheGutterCountsLines)
{
    view.resize(400, 300);
    const int columns = view.CharsInWindow();
    ASSERT_GT(columns, 10);
    // Line 2 is three rows wide without any blank: cut at the column limit.
    const std::string longLine(static_cast<std::size_t>(columns * 2 + 5), 'w');
    Load("short\n" + longLine + "\nafter");
    EXPECT_EQ(view.DisplayRowCount(), 3);
    EXPECT_EQ(view.DisplayRowOf({1, 3}), 3);

    view.SetWordWrap(true);
    EXPECT_TRUE(view.WordWrap());
    // One row for "short", three for the long line and one for "after".
    EXPECT_EQ(view.DisplayRowCount(), 5);
    EXPECT_EQ(view.DisplayRowOf({1, 2}), 2);
    EXPECT_EQ(view.DisplayRowOf({columns, 2}), 2);
    // The limit column still belongs to the first row, and the next one starts a new row. With 50
    // columns, column 50 is on row 2, column 51 on row 3 and column 101 on row 4.
    EXPECT_EQ(view.DisplayRowOf({columns + 1, 2}), 3);
    EXPECT_EQ(view.DisplayRowOf({2 * columns + 1, 2}), 4);
    EXPECT_EQ(view.DisplayRowOf({1, 3}), 5);

    // Down walks rows, not lines.
    view.SetCaretXY({3, 1});
    // The first Down reaches column 3 of the long line's first row. The second stays in that line,
    // one row lower, which adds one row's width to the column.
    Keys({{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}});
    EXPECT_EQ(CoordText(view.CaretXY()), std::to_string(columns + 3) + ",2");

    view.SetWordWrap(false);
    EXPECT_EQ(view.DisplayRowCount(), 3);
    EXPECT_EQ(view.DisplayRowOf({columns + 3, 2}), 2);
}

TEST_F(TextView, WrapBreaksAfterANonIdentifierCharacter)
{
    view.resize(400, 300);
    const int columns = view.CharsInWindow();
    // "aaa...a b...": the blank sits well inside the first row.
    const std::string first(static_cast<std::size_t>(columns - 4), 'a');
    Load(first + " bbbbbbbbbb");
    view.SetWordWrap(true);
    EXPECT_EQ(view.DisplayRowCount(), 2);
    EXPECT_EQ(view.DisplayRowOf({columns - 3, 1}), 1);  // the blank stays on row 1
    EXPECT_EQ(view.DisplayRowOf({columns - 2, 1}), 2);  // "b" starts row 2
}

TEST_F(TextView, WrapKeepsTheTopLineAndFollowsTheWidth)
{
    view.resize(400, 200);
    std::string text;
    for (int i = 0; i < 50; ++i) {
        text += std::string(120, 'q') + "\n";
    }
    Load(text);
    view.SetTopLine(20);
    view.SetWordWrap(true);
    // The distance between the first rows of two neighbouring lines is the number of rows one line
    // takes.
    const int rowsPerLine = view.DisplayRowOf({1, 2}) - view.DisplayRowOf({1, 1});
    ASSERT_GT(rowsPerLine, 1);
    EXPECT_EQ(view.TopLine(), view.DisplayRowOf({1, 20}));
    view.resize(200, 200);
    EXPECT_GT(view.DisplayRowOf({1, 2}) - view.DisplayRowOf({1, 1}), rowsPerLine);
    EXPECT_EQ(view.TopLine(), view.DisplayRowOf({1, 20}));
    view.SetWordWrap(false);
    EXPECT_EQ(view.TopLine(), 20);
}

TEST_F(TextView, ClickDragAndDoubleClickSelect)
{
    view.resize(500, 200);
    Load("first line\nsecond_word-x here\nthird");
    // The view takes ownership and the same highlighter is then bound; it is in place for the word
    // selection by double click below.
    view.SetHighlighter(view.AdoptHighlighter(std::make_unique<TTestHighlighter>()));

    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(3, 1));
    EXPECT_EQ(CoordText(view.CaretXY()), "3,1");

    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 1));
    QTest::mouseMove(view.viewport(), CellCentre(4, 2));
    // A drag is recognised by the held button, so this event carries the left button in its state,
    // while the button that caused it is none, as for any move.
    QMouseEvent move(QEvent::MouseMove, CellCentre(4, 2), view.viewport()->mapToGlobal(CellCentre(4, 2)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 2));
    EXPECT_EQ(view.SelText(), "irst line\r\nsec");

    // Shift keeps the anchor of the finished drag, 2,1, and moves only the other end.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(2, 3));
    EXPECT_EQ(CoordText(view.BlockEnd()), "2,3");

    // "_" joins a word, the word-break character "-" ends it.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(3, 2));
    EXPECT_EQ(view.SelText(), "second_word");
    // "second_word" takes columns 1 to 11 and "-" column 12, so column 13 is the "x".
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(13, 2));
    EXPECT_EQ(view.SelText(), "x");
}

TEST_F(TextView, ScrollHintNamesTheLineAtTheTop)
{
    view.resize(300, 200);
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += "line\n";
    }
    Load(text);
    emit view.verticalScrollBar()->sliderMoved(1233);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Zeile 1234"));
}

TEST_F(TextView, HighlighterDestroyedWhileBoundIsUnbound)
{
    Load("{a}\n12");
    auto highlighter = std::make_unique<TTestHighlighter>();
    // Bound but not adopted: the test keeps ownership and may destroy the highlighter before the
    // view.
    view.SetHighlighter(highlighter.get());
    EXPECT_EQ(view.Lines().RangeState(0), 0);
    highlighter.reset();
    EXPECT_EQ(view.Highlighter(), nullptr);
    view.resize(200, 100);
    // Painting afterwards shows that the view gets along without a highlighter once the bound one
    // is gone.
    EXPECT_FALSE(view.grab().isNull());
}

TEST_F(TextView, OwnedHighlightersMayStayBoundWhenTheViewGoes)
{
    // A view of its own, because it has to be destroyed in the middle of the test, which the
    // fixture's member cannot be.
    auto owned = std::make_unique<TTextView>();
    TLineList lines;
    lines.LoadFromBytes("x");
    owned->SetDocument(std::move(lines));
    TTestHighlighter* highlighter = owned->AdoptHighlighter(std::make_unique<TTestHighlighter>());
    owned->SetHighlighter(highlighter);
    EXPECT_EQ(owned->Highlighter(), highlighter);
    owned.reset(); // must not call back into the view while it goes
    SUCCEED();
}

TEST_F(TextView, EmptyDocumentTakesEveryCommand)
{
    Load("");
    view.resize(300, 200);
    Keys({{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_End, Qt::ControlModifier}, {Qt::Key_PageDown, Qt::NoModifier},
          {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_A, Qt::ControlModifier}});
    view.SetWordWrap(true);
    EXPECT_EQ(CoordText(view.CaretXY()), "1,1");
    EXPECT_EQ(view.SelText(), "");
    // Any position maps to the single row an empty document shows, even one far outside it.
    EXPECT_EQ(view.DisplayRowOf({5, 5}), 1);
    EXPECT_FALSE(view.grab().isNull());
}

TEST_F(TextView, EmptyDocumentShowsItsOneRowLikeAnEmptyLine)
{
    // The first row of an empty document looks like an empty first line with the caret on it:
    // number 1 in the gutter, the active-line colour and the caret.
    view.SetActiveLineColor(0x00E1FFFFu);
    view.activateWindow();
    // The window must be active and the view focused, so that both pictures are taken in the same
    // focus state with the caret showing.
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    ASSERT_TRUE(view.hasFocus());
    // The picture is taken of the whole view, so its height includes the frame above the first
    // row.
    const QRect firstRow(0, 0, view.width(), view.Style().LineHeight() + view.frameWidth());
    Load("\n");
    const QImage emptyLine = view.grab(firstRow).toImage();
    Load("");
    const QImage emptyDocument = view.grab(firstRow).toImage();
    EXPECT_TRUE(emptyDocument == emptyLine);
}

TEST_F(TextView, HostileLinesPaintWithAndWithoutWrap)
{
    std::string text;
    for (int c = 0; c < 256; ++c) {
        // Line feed and carriage return become blanks, so that all other byte values stay together
        // on one line.
        text.push_back(static_cast<char>(c == '\n' || c == '\r' ? ' ' : c));
    }
    text += "\n";
    for (int i = 0; i < 200; ++i) {
        // Runs of 0 to 8 letters before each tab make the tabs start at many different columns.
        text += std::string(static_cast<std::size_t>(i % 9), 'x') + "\t";
    }
    // The third line is 1048576 characters long, and the fourth puts 5000 zero bytes between
    // braces.
    text += "\n" + std::string(1 << 20, 'z') + "\n{" + std::string(5000, '\0') + "}";
    Load(text);
    view.SetHighlighter(view.AdoptHighlighter(std::make_unique<TTestHighlighter>()));
    view.resize(300, 200);
    for (const bool wrap : {false, true}) {
        view.SetWordWrap(wrap);
        // Without wrap there are only four lines, so 100 and 1000000 ask for more than exists.
        // With wrap the same numbers count rows, and 100 is a real one.
        for (const int top : {1, 2, 3, 100, 1000000}) {
            view.SetTopLine(top);
            view.SetLeftChar(5000);
            EXPECT_FALSE(view.grab().isNull());
        }
    }
    // Wrap is still on after the loop. The caret starts in the middle of the huge line, so Down
    // and Shift+Up move by rows within it and the line stays 3.
    view.SetCaretXY({1 << 19, 3});
    Keys({{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_End, Qt::NoModifier}, {Qt::Key_Up, Qt::ShiftModifier}});
    EXPECT_EQ(view.CaretXY().Line, 3);
}

} // namespace
