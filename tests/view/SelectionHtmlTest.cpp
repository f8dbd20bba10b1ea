// The selection as HTML: runs in the view's colours and styles, clipped to the selection, decoded in the view's coding.
#include "view/SelectionHtml.h"

#include "documents/LineList.h"
#include "highlight/PasHighlighter.h"
#include "highlight/RangeScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SelectionHtmlTest : public ::testing::Test {
protected:
    SelectionHtmlTest()
    {
        lines.LoadFromBytes("begin s := 'a<b'; { Gr\xC3\xBC\xC3\x9F }\nend;\n\xEF\xBB\xBFx");
        // Plain everywhere but for three attributes, so the expected markup stays short.
        for (int i = 0; i < pas.AttributeCount(); ++i) {
            pas.AttributeAt(i)->SetStyle({});
        }
        pas.KeyAttri()->SetForeground(clNavy);
        pas.KeyAttri()->SetStyle({TFontStyle::fsBold});
        pas.StringAttri()->SetForeground(clBlue);
        pas.CommentAttri()->SetForeground(clGreen);
        pas.CommentAttri()->SetStyle({TFontStyle::fsItalic});
        ScanAllRanges(pas, lines);
    }
    std::string Html(TViewPosition begin, TViewPosition end, TCellCoding coding, TCustomHighlighter* highlighter)
    {
        return SelectionHtml(lines, highlighter, begin, end, coding, {});
    }

    TLineList lines;
    TPasHighlighter pas;
};

const std::string kPre = "<pre style=\"font-family:'Courier New',monospace;color:#000000;background:#ffffff;\">";

TEST_F(SelectionHtmlTest, RunsKeepTheirLookAndAreCutAtTheSelection)
{
    EXPECT_EQ(Html({0, 2}, {1, 2}, TCellCoding::ccUtf8, &pas),
              kPre + "<span style=\"color:#000080;font-weight:bold;\">gin</span> s := "
                     "<span style=\"color:#0000ff;\">'a&lt;b'</span>; "
                     "<span style=\"color:#008000;font-style:italic;\">{ Gr\xC3\xBC\xC3\x9F }</span>\n"
                     "<span style=\"color:#000080;font-weight:bold;\">en</span></pre>");
}

TEST_F(SelectionHtmlTest, CodingAndHighlighterDecideTheText)
{
    // Windows-1252: every byte is a character of its own.
    EXPECT_NE(Html({0, 18}, {0, 30}, TCellCoding::ccWindows1252, &pas).find("Gr\xC3\x83\xC2\xBC\xC3\x83\xC5\xB8"),
              std::string::npos);
    // Without a highlighter, or a disabled one, the text is plain; the byte-order mark stays out in UTF-8.
    EXPECT_EQ(Html({1, 0}, {2, 4}, TCellCoding::ccUtf8, nullptr), kPre + "end;\nx</pre>");
    pas.SetEnabled(false);
    EXPECT_EQ(Html({1, 0}, {1, 3}, TCellCoding::ccUtf8, &pas), kPre + "end</pre>");
    EXPECT_EQ(Html({1, 2}, {1, 2}, TCellCoding::ccUtf8, &pas), kPre + "</pre>");
}

} // namespace
