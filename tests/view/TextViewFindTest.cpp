// Find and select in a view: selection, caret and first visible row after a find, with and without word wrap.
#include "view/TextView.h"

#include "search/TextSearch.h"

#include <gtest/gtest.h>

#include "CoordText.h"

#include <memory>
#include <string>

namespace {

using enum TTextSearchOption;


// Checks what a view selects and how far it scrolls after a find or a jump to a line. The fixture
// owns a shown view with a search engine; a test loads a text, places the caret and first row,
// calls FindAndSelect and compares selection, caret and scroll position. A target out of view is
// centred, except that one row above the window takes only the smallest step, and a target on the
// last visible row is centred too. Sideways the view moves just far enough to show the caret.
// Coordinates are column first, then line, both counted from 1.
class TextViewFind : public ::testing::Test {
protected:
    TextViewFind()
    {
        view.resize(400, 300);
        view.SetOptions(TTextView::DefaultOptions() + TViewOption::eoScrollPastEof);
        // A view without an engine finds nothing, as the bare view in a later test shows, so every
        // other test depends on this call.
        view.SetSearchEngine(std::make_unique<TTextSearch>());
        view.show();
    }
    void Load(const std::string& bytes)
    {
        TLineList lines;
        lines.LoadFromBytes(bytes);
        view.SetDocument(std::move(lines));
    }
    // Numbered filler lines "line 1" … "line n", with `special` put in place of line `at`.
    static std::string Filler(int count, int at = 0, const std::string& special = {})
    {
        std::string text;
        for (int i = 1; i <= count; ++i) {
            // Lines count from 1, so the default of 0 for the replaced line matches none and
            // leaves plain filler.
            text += i == at ? special : "line " + std::to_string(i);
            text += '\n';
        }
        return text;
    }
    // Sizes the view so that exactly `rows` rows and `columns` columns of text fit.
    void FitWindow(int rows, int columns)
    {
        // What the view needs around its text area, measured before resizing and added back
        // afterwards. It must stay the same across the resize for the fit to be exact, so callers
        // assert the resulting window size.
        const int extraWidth = view.width() - view.viewport()->width();
        const int extraHeight = view.height() - view.viewport()->height();
        view.resize(TViewStyle::kTextLeft + columns * view.Style().CharWidth() + extraWidth,
                    rows * view.Style().LineHeight() + extraHeight);
    }
    bool Visible(TBufferCoord coord) const
    {
        // Rows and not lines are compared, so the check also holds when lines wrap. The row at
        // TopLine plus LinesInWindow is the first one below the window.
        const int row = view.DisplayRowOf(coord);
        return row >= view.TopLine() && row < view.TopLine() + view.LinesInWindow();
    }
    TTextView view;
};

TEST_F(TextViewFind, ForwardSelectsTheMatchWithTheCaretAfterIt)
{
    Load("program p;\nbegin\n  x := y; { begin }\nend.");
    view.SetCaretXY({3, 2});
    ASSERT_TRUE(view.FindAndSelect("BEGIN", {}));
    EXPECT_EQ(CoordText(view.BlockBegin()), "13,3");
    EXPECT_EQ(CoordText(view.BlockEnd()), "18,3");
    EXPECT_EQ(CoordText(view.CaretXY()), "18,3");
    EXPECT_EQ(view.SelText(), "begin");
}

TEST_F(TextViewFind, BackwardSelectsTheMatchWithTheCaretBeforeIt)
{
    Load("program p;\nbegin\n  x := y; { begin }\nend.");
    view.SetCaretXY({13, 3});
    ASSERT_TRUE(view.FindAndSelect("begin", {tsoBackwards}));
    EXPECT_EQ(CoordText(view.BlockBegin()), "1,2");
    EXPECT_EQ(CoordText(view.BlockEnd()), "6,2");
    EXPECT_EQ(CoordText(view.CaretXY()), "1,2");
    EXPECT_EQ(view.SelText(), "begin");
}

TEST_F(TextViewFind, PressingFindAgainWalksAndTurningRoundReselects)
{
    Load("ab ab\nxx ab");
    // The caret ends each time behind the match, which is where the next search starts, so
    // repeated calls walk through the text.
    const char* const forward[] = {"3,1", "6,1", "6,2"};
    for (const char* caret : forward) {
        ASSERT_TRUE(view.FindAndSelect("ab", {}));
        EXPECT_EQ(CoordText(view.CaretXY()), caret);
    }
    // The search does not start again from the top. The failed call leaves the caret behind the
    // last match, so turning round meets that same match first.
    EXPECT_FALSE(view.FindAndSelect("ab", {}));
    ASSERT_TRUE(view.FindAndSelect("ab", {tsoBackwards}));
    EXPECT_EQ(CoordText(view.BlockBegin()), "4,2") << "the match just found, once more";
    EXPECT_EQ(CoordText(view.CaretXY()), "4,2");
}

TEST_F(TextViewFind, NothingFoundLeavesTheViewAsItWas)
{
    Load(Filler(200));
    view.SetTopLine(50);
    view.SetSelection({1, 60}, {5, 60});
    EXPECT_FALSE(view.FindAndSelect("missing", {}));
    EXPECT_FALSE(view.FindAndSelect("", {}));
    EXPECT_FALSE(view.FindAndSelect("line 1\n", {tsoBackwards}));
    EXPECT_EQ(CoordText(view.BlockBegin()), "1,60");
    EXPECT_EQ(CoordText(view.CaretXY()), "5,60");
    EXPECT_EQ(view.TopLine(), 50);
}

TEST_F(TextViewFind, EmptyDocumentOrNoEngineFindsNothing)
{
    Load("");
    EXPECT_FALSE(view.FindAndSelect("x", {}));
    EXPECT_FALSE(view.FindAndSelect("x", {tsoBackwards}));
    TTextView bare;
    TLineList lines;
    lines.LoadFromBytes("x");
    bare.SetDocument(std::move(lines));
    // The text contains the x, so only the lack of an engine makes this find fail.
    EXPECT_FALSE(bare.FindAndSelect("x", {}));
}

TEST_F(TextViewFind, FirstVisibleRowAfterAFind)
{
    Load("a\nb\ntarget\n" + Filler(400, 147, "target"));
    const int h = view.LinesInWindow();
    ASSERT_GE(h, 6);
    const int half = h / 2;
    struct Case {
        const char* what;
        int top;
        TBufferCoord caret;
        TTextSearchOptions options;
        int matchLine;
        int expectedTop;
    };
    const Case cases[] = {
        {"far below: centred", 1, {1, 10}, {}, 150, 150 - h + half + 1},
        {"on the last visible row: centred", 150 - h + 1, {1, 140}, {}, 150, 150 - h + half + 1},
        {"on the last but one row: stays", 150 - h + 2, {1, 140}, {}, 150, 150 - h + 2},
        {"visible: stays", 140, {1, 140}, {}, 150, 140},
        {"far above, going backwards: centred", 300, {1, 300}, {tsoBackwards}, 150, 150 - half + 1},
        {"one row above: the minimal step", 151, {1, 160}, {tsoBackwards}, 150, 150},
        {"near the top: clamped to the first row", 100, {1, 100}, {tsoBackwards}, 3, 1},
    };
    for (const Case& c : cases) {
        // The caret is placed first because that can scroll the view; the first row is set
        // afterwards and then checked.
        view.SetCaretXY(c.caret);
        view.SetTopLine(c.top);
        ASSERT_EQ(view.TopLine(), c.top) << c.what;
        ASSERT_TRUE(view.FindAndSelect("target", c.options)) << c.what;
        EXPECT_EQ(view.BlockBegin().Line, c.matchLine) << c.what;
        EXPECT_EQ(view.TopLine(), c.expectedTop) << c.what;
        EXPECT_TRUE(Visible(view.CaretXY())) << c.what;
    }
}

TEST_F(TextViewFind, CentringAndMinimalScrollingInWindowsOfDifferentHeights)
{
    view.SetWordWrap(false);
    struct Case {
        int matchLine, top, rows, expectedTop;
    };
    const Case cases[] = {
        {10, 5, 20, 5},       // visible: nothing moves
        {5, 5, 20, 5},        // first visible row
        {4, 5, 20, 4},        // just above: not centred, the minimal step shows it
        {3, 5, 20, 1},        // centring clamps at the first row
        {50, 100, 20, 41},    // far above: centred
        {23, 5, 20, 5},       // last but one visible row
        {24, 5, 20, 15},      // last visible row is centred
        {25, 5, 20, 16},      // just below
        {1000, 1, 20, 991},
        {1000, 1, 21, 990},   // an odd height centres one row lower
        {7, 1, 1, 7},         // a one-row window
    };
    for (const Case& c : cases) {
        FitWindow(c.rows, 80);
        ASSERT_EQ(view.LinesInWindow(), c.rows);
        Load(Filler(1100, c.matchLine, "target"));
        view.SetTopLine(c.top);
        ASSERT_TRUE(view.FindAndSelect("target", {})) << c.matchLine;
        EXPECT_EQ(view.TopLine(), c.expectedTop) << c.matchLine << " " << c.top << " " << c.rows;
    }
}

TEST_F(TextViewFind, MinimalSidewaysScrollingToTheCaret)
{
    view.SetWordWrap(false);
    FitWindow(10, 80);
    ASSERT_EQ(view.CharsInWindow(), 80);
    struct Case {
        const char* what;
        int matchColumn;
        int matchLength;
        TTextSearchOptions options;
        int expectedLeft;
    };
    // The caret column decides. A match at 70 with 10 characters leaves the caret at 80, the last
    // visible column, so nothing moves. At 71 the caret is at 81 and the view shows 2 to 81; at
    // 290 it is at 300, which gives 300 - 80 + 1 = 221. Going backwards the caret is at the
    // match's start, which becomes the first column.
    const Case cases[] = {
        {"caret on the last visible column", 70, 10, {}, 1},
        {"caret one column further", 71, 10, {}, 2},
        {"far right", 290, 10, {}, 221},
        {"backwards onto a match wider than the window", 100, 200, {tsoBackwards}, 100},
    };
    for (const Case& c : cases) {
        const std::string line = std::string(static_cast<std::size_t>(c.matchColumn - 1), ' ') +
                                 std::string(static_cast<std::size_t>(c.matchLength), 'n') + " end";
        Load(line);
        // Going backwards, the caret starts directly behind the match, at column 300 in the last
        // case, so the view is already scrolled to the right before the search.
        view.SetCaretXY({c.options.Contains(tsoBackwards) ? c.matchColumn + c.matchLength : 1, 1});
        ASSERT_TRUE(view.FindAndSelect(std::string(static_cast<std::size_t>(c.matchLength), 'n'), c.options)) << c.what;
        EXPECT_EQ(view.LeftChar(), c.expectedLeft) << c.what;
    }
}

TEST_F(TextViewFind, ScrollsSidewaysToTheMatchWithoutWrap)
{
    view.SetWordWrap(false);
    const std::string far(300, ' ');
    Load("start\n" + far + "needle\n");
    const int width = view.CharsInWindow();
    ASSERT_TRUE(view.FindAndSelect("needle", {}));
    // The needle follows 300 blanks and takes columns 301 to 306, so the caret behind it is at
    // 307.
    EXPECT_EQ(CoordText(view.CaretXY()), "307,2");
    EXPECT_EQ(view.LeftChar(), 307 - width + 1);

    ASSERT_TRUE(view.FindAndSelect("start", {tsoBackwards}));
    EXPECT_EQ(view.LeftChar(), 1) << "column 1 comes back into view";
}

TEST_F(TextViewFind, WrappedContinuationRowIsBroughtIntoView)
{
    view.SetWordWrap(true);
    const int width = view.CharsInWindow();
    const int h = view.LinesInWindow();
    // Line 100 wraps into many rows; the match sits in one of its last rows.
    std::string longLine;
    for (int i = 0; i < 3 * h; ++i) {
        // Each piece fills one row exactly and ends in a blank, where a row may break. The line
        // thus takes 3 * h full rows, and the needle comes in the row after them, well beyond one
        // window height.
        longLine += std::string(static_cast<std::size_t>(width - 1), 'x') + ' ';
    }
    longLine += "needle";
    Load(Filler(300, 100, longLine));
    const int lineRow = view.DisplayRowOf({1, 100});
    ASSERT_TRUE(view.FindAndSelect("needle", {}));
    const int caretRow = view.DisplayRowOf(view.CaretXY());
    EXPECT_GT(caretRow, lineRow + h) << "the match is in a continuation row";
    // Centring works on the row where the line starts, which leaves the caret far below the
    // window. A second, smallest step then brings the caret's row to the bottom.
    EXPECT_EQ(view.TopLine(), caretRow - h + 1) << "scrolled as little as needed from the centred line start";
    EXPECT_EQ(view.SelText(), "needle");
    EXPECT_EQ(view.LeftChar(), 1);
}

TEST_F(TextViewFind, WrappedLinesCountAsRowsWhenCentring)
{
    view.SetWordWrap(true);
    const int width = view.CharsInWindow();
    const int h = view.LinesInWindow();
    // Three window widths without a blank, so the line has no break to use and is cut at the limit
    // into several rows.
    const std::string wrapped = std::string(static_cast<std::size_t>(width * 3), 'w');
    std::string text;
    for (int i = 1; i <= 100; ++i) {
        text += (i % 2 == 0 ? wrapped : "line") + "\n";
    }
    text += "target\n";
    Load(text);
    const int row = view.DisplayRowOf({1, 101});
    ASSERT_GT(row, 101) << "wrapped lines take several rows";
    ASSERT_TRUE(view.FindAndSelect("target", {}));
    // The same formula as for unwrapped text, with the display row in place of the line number.
    EXPECT_EQ(view.TopLine(), row - h + h / 2 + 1);
}

} // namespace

namespace {

// Going to a line scrolls as finding something at the start of that line does.
TEST_F(TextViewFind, GotoLineScrollsAsAFindThere)
{
    view.SetWordWrap(false);
    // The long last line, number 401, exists only to let the caret go far to the right.
    Load(Filler(400, 150, "target") + std::string(300, 'w') + "\n");
    const int h = view.LinesInWindow();
    struct Case {
        int top, line;
    };
    // These first rows cover the target far below, on the last visible row, on the last but one,
    // in the middle, far above and one row above.
    const Case cases[] = {{1, 150}, {150 - h + 1, 150}, {150 - h + 2, 150}, {140, 150}, {300, 150}, {151, 150}};
    for (const Case& c : cases) {
        view.SetCaretXY({1, c.top});
        view.SetTopLine(c.top);
        // The caret is on the first visible row, so a first row below the target needs a backward
        // search to reach it.
        view.FindAndSelect("target", c.top > c.line ? TTextSearchOptions{tsoBackwards} : TTextSearchOptions{});
        const int foundTop = view.TopLine();

        // Column 200 scrolls the view sideways, as the assertion makes sure, so that GotoLine has
        // to bring column 1 back. The first row is set again afterwards to give both ways the same
        // start.
        view.SetCaretXY({200, 401});
        ASSERT_GT(view.LeftChar(), 1);
        view.SetTopLine(c.top);
        view.GotoLine(c.line);
        EXPECT_EQ(view.TopLine(), foundTop) << c.top;
        EXPECT_EQ(CoordText(view.CaretXY()), CoordText({1, c.line})) << c.top;
        EXPECT_EQ(view.LeftChar(), 1) << c.top;
        EXPECT_FALSE(view.SelAvail());
    }
    // Line numbers out of range are moved to the nearest line that exists, the first or the last.
    view.GotoLine(0);
    EXPECT_EQ(view.CaretXY().Line, 1);
    view.GotoLine(100000);
    EXPECT_EQ(view.CaretXY().Line, view.Lines().Count());
}

// Shown as UTF-8, the view finds characters: capitals beyond ASCII match their
// small letters, and such letters are part of words.
TEST_F(TextViewFind, Utf8ViewFoldsAndDelimitsWholeCharacters)
{
    Load("\xC3\xBC" "ber ber\nx := GR\xC3\x96\xC3\x9F" "E;");
    view.SetCellCoding(TCellCoding::ccUtf8);
    ASSERT_TRUE(view.FindAndSelect("gr\xC3\xB6\xC3\x9F" "e", {}));
    EXPECT_EQ(view.SelText(), "GR\xC3\x96\xC3\x9F" "E");
    view.SetCaretXY({1, 1});
    // The "ber" at the end of the first word follows a letter beyond ASCII and so is no whole
    // word. The second one starts at column 7 because columns count bytes, and that letter has
    // two; counted in characters it would be 6.
    ASSERT_TRUE(view.FindAndSelect("ber", {tsoWholeWord}));
    EXPECT_EQ(CoordText(view.BlockBegin()), "7,1");
}

} // namespace
