// The selection as an HTML fragment for the clipboard.
#include "view/SelectionHtml.h"

#include "documents/LineList.h"
#include "highlight/Highlighter.h"
#include "highlight/RangeScan.h"
#include "platform/Utf8.h"
#include "render/HtmlEncoder.h"
#include "render/LineRuns.h"
#include "render/OutputBuffer.h"
#include "render/RunWriter.h"

#include <algorithm>

namespace {


// The first cell boundary at or after byte `at`: a cell belongs to the run its first byte lies in.
std::size_t BoundaryFrom(std::string_view text, std::size_t at, TCellCoding coding)
{
    if (at >= text.size()) {
        return text.size();
    }
    const std::size_t start = CellStart(text, at, coding);
    return start == at ? at : CellAt(text, start, coding).end;
}

} // namespace

std::string SelectionHtml(const TLineList& lines, TCustomHighlighter* highlighter, TViewPosition begin,
                          TViewPosition end, TCellCoding coding, const THtmlColours& colours)
{
    std::string html;
    TOutputBuffer out([&html](std::string_view piece) { html.append(piece); });
    const bool utf8 = coding == TCellCoding::ccUtf8;
    THtmlEncoder encoder(colours.background, colours.font, utf8 ? TByteCoding::bcUtf8 : TByteCoding::bcWindows1252);
    TRunWriter runs(out, encoder);
    TCustomHighlighter* const h = highlighter != nullptr && highlighter->Enabled() ? highlighter : nullptr;
    const THighlighterAttributes* whitespace = h != nullptr ? h->DefaultAttribute(daWhitespace) : nullptr;
    TLineLooks looks(h, LineBackground(false, clNone, whitespace, colours.background), false, colours.font);
    const std::string_view all = lines.Text();
    const char* const readableEnd = all.data() + all.size();

    encoder.Begin(out);
    const int last = lines.Empty() ? -1 : std::min(end.line, lines.Count() - 1);
    for (int line = begin.line; line <= last; ++line) {
        const std::string_view text = lines.Line(line);
        // A cell the selection starts inside is copied whole, as is one it ends inside.
        const std::size_t from = CellStart(text, line == begin.line ? std::min(begin.byte, text.size()) : 0, coding);
        const std::size_t to = BoundaryFrom(text, line == end.line ? end.byte : text.size(), coding);
        if (h != nullptr) {
            SetLineStartState(*h, lines, line);
        }
        LineRuns(h, text, line, looks, [&](std::size_t runBegin, std::size_t runEnd, const TTokenLook& look) {
            runBegin = std::max(BoundaryFrom(text, runBegin, coding), from);
            runEnd = std::min(BoundaryFrom(text, runEnd, coding), to);
            if (runBegin >= runEnd) {
                return;
            }
            const int lookId = runs.LookId(look);
            if (utf8 && runBegin == 0 && Utf8::StartsWithBom(text)) {
                // The mark is drawn as nothing; a line of only the mark still shows its look.
                runBegin = 3;
                runs.EnterLook(lookId);
            }
            runs.Run(lookId, text.substr(runBegin, runEnd - runBegin), readableEnd);
        }, to);
        if (line < end.line && line < last) {
            runs.LineEnd();
        } else {
            runs.CloseLine();
        }
    }
    encoder.End(out);
    out.Flush();
    return html;
}
