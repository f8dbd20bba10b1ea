// The screen, the clipboard's HTML and cat's HTML show the same runs of one look for the same lines.
#include "view/SelectionHtml.h"
#include "view/ViewPainter.h"

#include "documents/LineList.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "highlight/PasHighlighter.h"
#include "highlight/RangeScan.h"
#include "platform/Utf8.h"
#include "platform/Win1252.h"
#include "render/HighlightedOutput.h"
#include "render/HtmlEncoder.h"
#include "render/LineRuns.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using TRuns = std::vector<TScreenRun>;

// Every line's runs straight from the one walk, in the document's colours with no caret line.
std::vector<TRuns> ReferenceRuns(const TLineList& lines, TCustomHighlighter& h)
{
    // One set of looks serves all lines because no line is treated as the caret's.
    const TLineLooks looks(&h, LineBackground(false, clNone, h.DefaultAttribute(daWhitespace), kDocumentColor), false,
                           kDocumentFontColor);
    std::vector<TRuns> all;
    for (int i = 0; i < lines.Count(); ++i) {
        TRuns& runs = all.emplace_back();
        // A line's colours can depend on earlier lines, such as a comment left open, so the start
        // state is set before each walk. ScanAllRanges must have run on these lines first.
        SetLineStartState(h, lines, i);
        LineRuns(&h, lines.Line(i), i, looks, [&runs](std::size_t begin, std::size_t end, const TTokenLook& look) {
            runs.push_back({begin, end, look});
        });
    }
    return all;
}

// The markup the runs should give, written a byte at a time: a span per change of CSS.
// Control bytes become control pictures in cat and blanks on the clipboard.
std::string ReferenceMarkup(const TLineList& lines, const std::vector<TRuns>& all, bool pictures)
{
    // Spans follow the CSS, not the runs: neighbouring runs whose looks give the same CSS share
    // one span, and a run with empty CSS gets none.
    std::string html;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string_view text = lines.Line(i);
        std::string openCss;
        // Kept apart from openCss, because an empty openCss can mean either that no run has
        // started or that the current run needs no span.
        bool open = false;
        for (const TScreenRun& run : all[static_cast<std::size_t>(i)]) {
            const std::string css = THtmlEncoder::Css(run.look);
            if (!open || css != openCss) {
                html += open && !openCss.empty() ? "</span>" : "";
                html += css.empty() ? "" : "<span style=\"" + css + "\">";
                openCss = css;
                open = true;
            }
            for (const char c : text.substr(run.begin, run.end - run.begin)) {
                const auto byte = static_cast<std::uint8_t>(c);
                char32_t cp = Win1252::ToUnicode(byte);
                // With pictures, byte 0x0D becomes 0x2400 + 0x0D = U+240D; without them it is a
                // blank. Tabs stay tabs in both. 0x7F is outside this pattern and has its own
                // picture, U+2421; on the clipboard it passes unchanged.
                if (byte < 0x20 && byte != '\t') {
                    cp = pictures ? 0x2400 + byte : U' ';
                } else if (byte == 0x7F && pictures) {
                    cp = 0x2421;
                }
                const std::string_view entity = HtmlEntity(cp);
                if (entity.empty()) {
                    Utf8::Append(html, cp);
                } else {
                    html += entity;
                }
            }
        }
        // Spans are closed at each line's end, so none reaches into the next line.
        html += open && !openCss.empty() ? "</span>" : "";
        // cat ends every line with a break, the clipboard only puts breaks between lines.
        if (pictures || i + 1 < lines.Count()) {
            html += '\n';
        }
    }
    return html;
}

// The text between the page's pre tags.
std::string PreBody(const std::string& page, std::string_view open)
{
    // If a tag isn't found, the page itself goes into the result, so the failed comparison shows
    // what was produced.
    const std::size_t begin = page.find(open);
    const std::size_t end = page.rfind("</pre>");
    if (begin == std::string::npos || end == std::string::npos) {
        return "no pre block in: " + page;
    }
    return page.substr(begin + open.size(), end - begin - open.size());
}

// A literal with its NULs.
template <std::size_t N>
std::string Bytes(const char (&text)[N])
{
    // N counts the literal's closing NUL, which is dropped. A string built from the bare pointer
    // would stop at the first NUL inside.
    return std::string(text, N - 1);
}

struct TCase {
    const char* name;
    bool form;
    std::string text;
};

TEST(LineRunsAgreement, ScreenClipboardAndCatShowTheSameRuns)
{
    // Both texts end without a line break, and the Pascal one ends inside an open comment. In the
    // form text the "e" is written as \x65, since a plain e after \xDF would be read as another
    // hex digit.
    const std::vector<TCase> cases = {
        {"Pascal with NUL, CR and 8-bit bytes", false,
         Bytes("program P;\r\n{ comment\0 after a NUL }\r\nx := 'caf\xE9' + #9;\rbegin\x01 end.\n"
               "// \x80\x81\x7F x\n(* open\nstill \"open\" *) y<z&\n{ \0")},
        {"form text with NUL, CR and 8-bit bytes", true,
         Bytes("object Form1: TForm1\r\n  Caption = 'Gr\xFC\xDF\x65'\r\n  Tag = 1\0 junk\rend\n"
               "  Hint = 'a<b' \x90\x9F")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TCustomHighlighter> h;
        if (c.form) {
            h = std::make_unique<TDfmHighlighter>();
        } else {
            h = std::make_unique<TPasHighlighter>();
        }
        TLineList lines;
        lines.LoadFromBytes(c.text);
        // Must come before any of the walks below, which start in the middle of the text and need
        // the stored state of each line. They share this one highlighter, so each has to set its
        // own start state and not rely on what the last one left.
        ScanAllRanges(*h, lines);
        const std::vector<TRuns> reference = ReferenceRuns(lines, *h);

        // The screen: caret on no line, so no line takes the active colour.
        TPaintModel model;
        model.lines = &lines;
        model.highlighter = h.get();
        model.caret = {lines.Count(), 0};
        for (int i = 0; i < lines.Count(); ++i) {
            TRuns screen;
            ScreenRuns(model, kDocumentColor, kDocumentFontColor, i, 0, lines.Line(i).size(), screen);
            const TRuns& expected = reference[static_cast<std::size_t>(i)];
            // Fatal, because the loop below indexes both lists with the same r.
            ASSERT_EQ(screen.size(), expected.size()) << "line " << i;
            for (std::size_t r = 0; r < screen.size(); ++r) {
                EXPECT_EQ(screen[r].begin, expected[r].begin) << "line " << i << " run " << r;
                EXPECT_EQ(screen[r].end, expected[r].end) << "line " << i << " run " << r;
                EXPECT_TRUE(screen[r].look == expected[r].look) << "line " << i << " run " << r;
            }
        }

        // Has to match the clipboard's opening tag to the letter, or PreBody finds no block.
        const std::string pre = "<pre style=\"font-family:'Courier New',monospace;color:#000000;background:#ffffff;\">";
        const int last = lines.Count() - 1;
        // The selection runs from the first byte to just after the last byte of the last line, so
        // it covers the whole text.
        const std::string clipboard = SelectionHtml(lines, h.get(), {0, 0}, {last, lines.Line(last).size()},
                                                    TCellCoding::ccWindows1252, {kDocumentColor, kDocumentFontColor});
        EXPECT_EQ(PreBody(clipboard, pre), ReferenceMarkup(lines, reference, false));

        // cat: a loaded document line by line, and a streamed block, which the Pascal scanner takes in one go.
        std::string whole;
        WriteHighlighted(lines, h.get(), {THighlightedFormat::hfHtml, false, "t"},
                         [&whole](std::string_view piece) { whole += piece; });
        EXPECT_EQ(PreBody(whole, "<pre>"), ReferenceMarkup(lines, reference, true));
        std::string streamed;
        // This writer gets the raw bytes, not the loaded lines, but the same options and line
        // count.
        THighlightedWriter writer(h.get(), {THighlightedFormat::hfHtml, false, "t"}, lines.Count(),
                                  [&streamed](std::string_view piece) { streamed += piece; });
        writer.WriteLines(c.text, c.text.data() + c.text.size() + 1);
        writer.Finish();
        // Compares the complete output, including what lies outside the pre block, so it is read
        // only after Finish().
        EXPECT_EQ(streamed, whole);
    }
}

} // namespace
