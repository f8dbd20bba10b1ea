// The text view showing its bytes as UTF-8: caret, selection, mouse, copy and wrap by character.
#include "view/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

class TextViewUtf8 : public ::testing::Test {
protected:
    TextViewUtf8()
    {
        view.resize(400, 300);
        view.show();
    }
    void Load(const std::string& bytes, TCellCoding coding = TCellCoding::ccUtf8)
    {
        TLineList lines;
        lines.LoadFromBytes(bytes);
        view.SetDocument(std::move(lines));
        view.SetCellCoding(coding);
    }
    int Byte() const { return view.CaretXY().Char - 1; }
    QPoint CellCentre(int column, int row) const
    {
        const TViewStyle& style = view.Style();
        return {TViewStyle::kTextLeft + (column - 1) * style.CharWidth() + style.CharWidth() / 4,
                (row - view.TopLine()) * style.LineHeight() + style.LineHeight() / 2};
    }
    TTextView view;
};

TEST_F(TextViewUtf8, ArrowKeysStepOverWholeCharactersAndTheMark)
{
    // mark, "G", "ö" (2 bytes), "€" (3 bytes), an invalid byte, "x"
    Load("\xEF\xBB\xBFG\xC3\xB6\xE2\x82\xAC\xFFx");
    const int stops[] = {0, 4, 6, 9, 10, 11};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Byte(), stops[i]) << i;
        if (i < 5) {
            QTest::keyClick(&view, Qt::Key_Right);
        }
    }
    for (int i = 5; i >= 0; --i) {
        EXPECT_EQ(Byte(), stops[i]) << i;
        QTest::keyClick(&view, Qt::Key_Left);
    }
    // Shift+End then Shift+Left keeps the selection on a character boundary.
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(view.SelText(), "\xC3\xB6\xE2\x82\xAC");
}

TEST_F(TextViewUtf8, TheSelectionAndTheCaretColumnCountCharacters)
{
    // mark, "G", "ö", "€", LF, "中文"
    const std::string text = "\xEF\xBB\xBFG\xC3\xB6\xE2\x82\xAC\n\xE4\xB8\xAD\xE6\x96\x87";
    struct Case {
        TCellCoding coding;
        TBufferCoord caret;
        int column;
        std::size_t selectedAll;
    };
    const Case cases[] = {
        {TCellCoding::ccUtf8, {7, 1}, 3, 6},  // after "ö"; the mark counts none, the break one
        {TCellCoding::ccUtf8, {7, 2}, 3, 6},  // after both ideographs
        {TCellCoding::ccUtf8, {9, 2}, 5, 6},  // two columns of virtual space past the end
        {TCellCoding::ccWindows1252, {7, 1}, 7, 16},
    };
    for (const Case& c : cases) {
        Load(text, c.coding);
        view.SetCaretXY(c.caret);
        EXPECT_EQ(view.CaretCharacterColumn(), c.column) << c.caret.Char << ":" << c.caret.Line;
        EXPECT_EQ(view.SelCharacters(), 0u);
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(view.SelCharacters(), c.selectedAll);
        EXPECT_EQ(view.SelLength(), 16u);
    }
}

TEST_F(TextViewUtf8, PositionsInsideACharacterSnapToItsStart)
{
    Load("a\xE2\x82\xAC" "b\nGr\xC3\xB6\xC3\x9F" "e");
    view.SetCaretXY({3, 1}); // the second byte of the euro sign
    EXPECT_EQ(Byte(), 1);
    view.SetSelection({2, 2}, {5, 2});
    EXPECT_EQ(view.SelText(), "r\xC3\xB6");
    // Switching back to bytes keeps the positions, which are bytes anyway.
    view.SetCellCoding(TCellCoding::ccWindows1252);
    EXPECT_EQ(view.SelText(), "r\xC3\xB6");
    view.SetCellCoding(TCellCoding::ccUtf8);
    // The mouse hits characters, not bytes: column 5 of "Größe" is the "e" at byte 6.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(5, 2));
    EXPECT_EQ(view.CaretXY().Line, 2);
    EXPECT_EQ(Byte(), 6);
    view.SetCellCoding(TCellCoding::ccWindows1252);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(5, 2));
    EXPECT_EQ(Byte(), 4);
}

TEST_F(TextViewUtf8, DoubleClickTakesWholeWordsWithLettersBeyondAscii)
{
    Load("x := Gr\xC3\xB6\xC3\x9F" "e + 1;");
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(8, 1));
    EXPECT_EQ(view.SelText(), "Gr\xC3\xB6\xC3\x9F" "e");
}

TEST_F(TextViewUtf8, CopyDecodesInTheViewsCoding)
{
    Load("\xEF\xBB\xBFK\xC3\xBC" "che\n\xFF!");
    view.SelectAll();
    view.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("K\u00FCche\n\uFFFD!"));
    // HTML beside the plain text, for pasting with colours.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasHtml());
    EXPECT_TRUE(data->html().startsWith(QStringLiteral("<pre ")));
    EXPECT_TRUE(data->html().contains(QString::fromUtf8("K\u00FCche\n\uFFFD!"))) << data->html().toStdString();
    // Where the system has a primary selection, selecting offers it there too.
    QApplication::processEvents();
    if (QApplication::clipboard()->supportsSelection()) {
        EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Selection), QString::fromUtf8("K\u00FCche\n\uFFFD!"));
    }
    view.SetCellCoding(TCellCoding::ccWindows1252);
    view.SelectAll();
    view.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("\u00EF\u00BB\u00BFK\u00C3\u00BC" "che\n\u00FF!"));
}

TEST_F(TextViewUtf8, EveryGlyphStaysWithinItsCell)
{
    // An invalid byte (drawn as U+FFFD), a letter the monospaced font may lack, a symbol from
    // a fallback font: whatever font draws it, the blank cell after it stays blank.
    const std::string glyphs[] = {"\xFF", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xE2\x96\x88"};
    for (const std::string& glyph : glyphs) {
        SCOPED_TRACE(glyph);
        Load("x" + glyph + "  y");
        const QImage picture = view.viewport()->grab().toImage();
        const int after = 2 + static_cast<int>(glyph.size()); // 1-based byte of the first blank
        const QRect blank = view.CellRect({after, 1});
        const QRgb background = picture.pixel(view.CellRect({after + 1, 1}).center());
        int inked = 0;
        for (int y = blank.top(); y <= blank.bottom(); ++y) {
            for (int x = blank.left(); x <= blank.right(); ++x) {
                inked += picture.pixel(x, y) != background ? 1 : 0;
            }
        }
        EXPECT_EQ(inked, 0);
    }
}

TEST_F(TextViewUtf8, WrapCountsCharactersNotBytes)
{
    const int columns = view.CharsInWindow();
    std::string line;
    for (int i = 0; i < columns; ++i) {
        line += "\xC3\xA4"; // one row of characters, two rows of bytes
    }
    Load(line, TCellCoding::ccWindows1252);
    view.SetWordWrap(true);
    EXPECT_EQ(view.DisplayRowCount(), 2);
    view.SetCellCoding(TCellCoding::ccUtf8);
    EXPECT_EQ(view.DisplayRowCount(), 1);
    // Painting either way must not trip over cut sequences.
    for (const TCellCoding coding : {TCellCoding::ccUtf8, TCellCoding::ccWindows1252}) {
        view.SetCellCoding(coding);
        EXPECT_FALSE(view.grab().isNull());
    }
}

} // namespace
