// Under word wrap a large document lays out its rows as far as needed and the rest on idle
// time, and shows, scrolls and moves exactly as with every row laid out at once.
#include "ShownView.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Many lines that wrap, some into several rows, with tabs and blanks in various places.
std::string WrappingDocument()
{
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += "line " + std::to_string(i);
        for (int w = 0; w < i % 23; ++w) {
            text += (w % 5 == 4) ? "\tx := y + " : " word" + std::to_string(w);
        }
        text += "\n";
    }
    return text;
}

TEST(TextViewWrapLayout, ShowsScrollsAndMovesAsWithEveryRowLaidOut)
{
    const std::string text = WrappingDocument();
    TShownView lazy(text, true);
    TShownView atOnce(text, true);
    // Only this view is finished by hand; it is the reference for the lazy one.
    atOnce.view.FinishLayout();
    ASSERT_FALSE(atOnce.view.LayoutPending());
    ASSERT_TRUE(lazy.view.LayoutPending()) << "showing the top needs only the rows at the top";
    // With 20000 lines this means more than 40000 rows, so the step that puts row 40000 on top has
    // a row to go to.
    ASSERT_GT(atOnce.view.DisplayRowCount(), 2 * atOnce.view.Lines().Count()) << "the document must wrap a lot";

    using TStep = std::function<void(TTextView&)>;
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return TStep([k, m](TTextView& v) { QTest::keyClick(&v, k, m); });
    };
    const struct {
        const char* what;
        TStep step;
    } steps[] = {
        {"first paint", [](TTextView&) {}},
        {"page down", key(Qt::Key_PageDown)},
        {"down", key(Qt::Key_Down)},
        {"scroll down a row", key(Qt::Key_Down, Qt::ControlModifier)},
        // Past the provisional count of rows (one per line not laid out yet).
        {"top row far below", [](TTextView& v) { v.SetTopLine(40000); }},
        {"caret to a line far below", [](TTextView& v) { v.SetCaretXY({7, 15000}); }},
        {"page up", key(Qt::Key_PageUp)},
        {"go to a line", [](TTextView& v) { v.GotoLine(17001); }},
        {"find below", [](TTextView& v) { v.FindAndSelect("line 18888", {}); }},
        {"drag the scroll bar", [](TTextView& v) { v.verticalScrollBar()->setValue(31000); }},
        {"up", key(Qt::Key_Up, Qt::ShiftModifier)},
        {"end of the document", key(Qt::Key_End, Qt::ControlModifier)},
        {"page up from the end", key(Qt::Key_PageUp)},
        {"start of the document", key(Qt::Key_Home, Qt::ControlModifier)},
    };
    for (const auto& s : steps) {
        s.step(lazy.view);
        s.step(atOnce.view);
        const QImage expected = atOnce.Picture();
        // EXPECT instead of ASSERT lets the later steps run after a mismatch, and the step's name
        // tells which one differed.
        EXPECT_EQ(lazy.Picture(), expected) << s.what;
        EXPECT_EQ(lazy.view.TopLine(), atOnce.view.TopLine()) << s.what;
        EXPECT_EQ(lazy.view.CaretXY().Line, atOnce.view.CaretXY().Line) << s.what;
        EXPECT_EQ(lazy.view.CaretXY().Char, atOnce.view.CaretXY().Char) << s.what;
        EXPECT_EQ(lazy.view.BlockBegin().Line, atOnce.view.BlockBegin().Line) << s.what;
    }
}

TEST(TextViewWrapLayout, IdleTimeFinishesTheRowsAndTheScrollRangeGrowsToTheEnd)
{
    const std::string text = WrappingDocument();
    TShownView lazy(text, true);
    TShownView atOnce(text, true);
    atOnce.view.FinishLayout();
    lazy.Picture();
    const int early = lazy.view.verticalScrollBar()->maximum();
    int last = early;
    // Each turn of the event loop gives the idle work a chance to lay out more rows. The range may
    // stand still in a turn but must not shrink.
    while (lazy.view.LayoutPending()) {
        QCoreApplication::processEvents();
        const int now = lazy.view.verticalScrollBar()->maximum();
        EXPECT_GE(now, last);
        last = now;
    }
    // Strict on purpose: had the loop found nothing to do, last would still equal early.
    EXPECT_LT(early, last);
    EXPECT_EQ(last, atOnce.view.verticalScrollBar()->maximum());
    EXPECT_EQ(lazy.view.DisplayRowCount(), atOnce.view.DisplayRowCount());
    EXPECT_EQ(lazy.view.RowMap().MemoryBytes(), atOnce.view.RowMap().MemoryBytes());
}

TEST(TextViewWrapLayout, ResizingKeepsTheTopLineWhileRowsAreStillBeingLaidOut)
{
    const std::string text = WrappingDocument();
    TShownView lazy(text, true);
    TShownView atOnce(text, true);
    atOnce.view.FinishLayout();
    for (TShownView* v : {&lazy, &atOnce}) {
        // Row 9000 is chosen under the old width, then the resize wraps the text anew; both views
        // must settle on the same top.
        v->view.SetTopLine(9000);
        v->view.resize(420, 300);
    }
    // Neither the scroll nor the resize may force the whole document to be laid out.
    EXPECT_TRUE(lazy.view.LayoutPending());
    EXPECT_EQ(lazy.view.TopLine(), atOnce.view.TopLine());
    EXPECT_EQ(lazy.Picture(), atOnce.Picture());
}

} // namespace
