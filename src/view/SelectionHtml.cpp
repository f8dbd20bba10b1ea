// The selection as an HTML fragment for the clipboard.
#include "view/SelectionHtml.h"

#include "documents/LineList.h"
#include "highlight/Highlighter.h"
#include "highlight/HtmlEncoder.h"
#include "highlight/RangeScan.h"
#include "highlight/ViewColors.h"

#include <algorithm>
#include <vector>

namespace {

struct TRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    TTokenLook look;
};

void AppendCodePoint(std::string& out, char32_t cp)
{
    switch (cp) {
    case U'&': out += "&amp;"; return;
    case U'<': out += "&lt;"; return;
    case U'>': out += "&gt;"; return;
    case U'"': out += "&quot;"; return;
    default: break;
    }
    if (cp < 0x20 && cp != U'\t') {
        cp = U' '; // control bytes show as blanks, as on screen
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The runs of one look that make up the line, as the painter finds them.
std::vector<TRun> LineRuns(const TLineList& lines, TCustomHighlighter* highlighter, int line, TColor background,
                           TColor font)
{
    const std::string_view text = lines.Line(line);
    if (highlighter == nullptr || !highlighter->Enabled()) {
        return {{0, text.size(), {font, background, {}}}};
    }
    const THighlighterAttributes* whitespace = highlighter->DefaultAttribute(daWhitespace);
    const THighlighterAttributes* comment = highlighter->DefaultAttribute(daComment);
    const TColor lineBackground = LineBackground(false, clNone, whitespace, background);
    std::vector<TRun> runs;
    const THighlighterAttributes* last = nullptr;
    StartLineScan(*highlighter, lines, line);
    while (!highlighter->AtLineEnd()) {
        const auto start = static_cast<std::size_t>(highlighter->TokenStart());
        last = highlighter->TokenAttribute();
        highlighter->NextToken();
        runs.push_back({start, static_cast<std::size_t>(highlighter->TokenStart()),
                        TokenLook(last, lineBackground, false, font)});
    }
    const auto eol = static_cast<std::size_t>(highlighter->TokenStart());
    if (eol < text.size()) {
        TTokenLook look = TokenLook(FillAttribute(last, comment, whitespace), lineBackground, false, font);
        look.style = {};
        runs.push_back({eol, text.size(), look});
    }
    return runs;
}

} // namespace

std::string SelectionHtml(const TLineList& lines, TCustomHighlighter* highlighter, TViewPosition begin,
                          TViewPosition end, TCellCoding coding, const THtmlColours& colours)
{
    std::string out = "<pre style=\"font-family:'Courier New',monospace;";
    out += "color:" + THtmlEncoder::CssColor(colours.font) + ";background:" + THtmlEncoder::CssColor(colours.background) +
           ";\">";
    const int last = lines.Empty() ? -1 : std::min(end.line, lines.Count() - 1);
    for (int line = begin.line; line <= last; ++line) {
        const std::string_view text = lines.Line(line);
        const std::size_t from = line == begin.line ? std::min(begin.byte, text.size()) : 0;
        const std::size_t to = line == end.line ? std::min(end.byte, text.size()) : text.size();
        const std::vector<TRun> runs = LineRuns(lines, highlighter, line, colours.background, colours.font);
        std::size_t runIndex = 0;
        std::string openCss;
        bool open = false;
        for (std::size_t i = CellStart(text, from, coding); i < to;) {
            // The cell takes the look of the run it starts in.
            while (runIndex + 1 < runs.size() && runs[runIndex].end <= i) {
                ++runIndex;
            }
            const std::string css = THtmlEncoder::Css(runs[runIndex].look);
            if (!open || css != openCss) {
                if (open && !openCss.empty()) {
                    out += "</span>";
                }
                if (!css.empty()) {
                    out += "<span style=\"" + css + "\">";
                }
                openCss = css;
                open = true;
            }
            const TCell cell = CellAt(text, i, coding);
            // A line that holds only a byte-order mark shows nothing.
            if (!(coding == TCellCoding::ccUtf8 && i == 0 && text == "\xEF\xBB\xBF")) {
                AppendCodePoint(out, cell.codePoint);
            }
            i = cell.end;
        }
        if (open && !openCss.empty()) {
            out += "</span>";
        }
        if (line < end.line && line < last) {
            out += '\n';
        }
    }
    out += "</pre>";
    return out;
}
