// Walks the lines token by token and hands runs of one look to the chosen encoder.
#include "highlight/HighlightedOutput.h"

#include "documents/LineList.h"
#include "highlight/AnsiEncoder.h"
#include "highlight/DocumentStyle.h"
#include "highlight/Highlighter.h"
#include "highlight/HtmlEncoder.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::size_t kFlushSize = 256 * 1024;

int DigitCount(int value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

std::unique_ptr<TLookEncoder> CreateEncoder(const THighlightedOptions& options)
{
    if (options.format == THighlightedFormat::hfHtml) {
        return std::make_unique<THtmlEncoder>(options.title);
    }
    return std::make_unique<TAnsiEncoder>();
}

// One line's tokens, with the text after a NUL in the fill colours as the view draws it.
// Neighbouring tokens of one look go to the encoder as one run.
void WriteLineRuns(TCustomHighlighter& h, std::string_view text, TColor lineBackground, TLookEncoder& encoder,
                   std::string& out)
{
    const THighlighterAttributes* comment = h.DefaultAttribute(daComment);
    const THighlighterAttributes* whitespace = h.DefaultAttribute(daWhitespace);
    const THighlighterAttributes* lastAttribute = nullptr; // of the last token, for the fill
    const THighlighterAttributes* lookAttribute = nullptr; // whose look runLook is
    TTokenLook runLook;
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    while (!h.AtLineEnd()) {
        const auto start = static_cast<std::size_t>(h.TokenStart());
        const THighlighterAttributes* attribute = h.TokenAttribute();
        h.NextToken();
        const auto end = std::min(static_cast<std::size_t>(h.TokenStart()), text.size());
        lastAttribute = attribute;
        if (end <= start) {
            continue;
        }
        // The look is worked out again only when the attribute changes.
        if (attribute != lookAttribute || runEnd == runStart) {
            const TTokenLook look = TokenLook(attribute, lineBackground, false, kDocumentFontColor);
            if (runEnd > runStart && !(look == runLook)) {
                encoder.Run(out, runLook, text.substr(runStart, runEnd - runStart));
                runStart = start;
            } else if (runEnd == runStart) {
                runStart = start;
            }
            runLook = look;
            lookAttribute = attribute;
        }
        runEnd = end;
    }
    if (runEnd > runStart) {
        encoder.Run(out, runLook, text.substr(runStart, runEnd - runStart));
    }
    const auto eol = static_cast<std::size_t>(h.TokenStart());
    if (eol < text.size()) {
        TTokenLook look =
            TokenLook(FillAttribute(lastAttribute, comment, whitespace), lineBackground, false, kDocumentFontColor);
        look.style = {};
        encoder.Run(out, look, text.substr(eol));
    }
}

} // namespace

void WriteHighlighted(const TLineList& lines, TCustomHighlighter* highlighter, const THighlightedOptions& options,
                      const THighlightedSink& sink)
{
    const std::unique_ptr<TLookEncoder> encoder = CreateEncoder(options);
    TCustomHighlighter* h = (highlighter != nullptr && highlighter->Enabled()) ? highlighter : nullptr;
    const THighlighterAttributes* whitespace = h != nullptr ? h->DefaultAttribute(daWhitespace) : nullptr;
    const TColor lineBackground = LineBackground(false, clNone, whitespace, kDocumentColor);
    const TTokenLook plain{kDocumentFontColor, lineBackground, {}};
    const int width = DigitCount(lines.Count());

    std::string out;
    out.reserve(kFlushSize + 64 * 1024);
    encoder->Begin(out);
    if (h != nullptr) {
        h->ResetRangeState();
    }
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string_view text = lines.Line(i);
        if (options.lineNumbers) {
            encoder->LineNumber(out, i + 1, width);
        }
        if (h == nullptr) {
            encoder->Run(out, plain, text);
        } else {
            // The end state of the line above is still in the highlighter.
            h->StartLine(text, i);
            WriteLineRuns(*h, text, lineBackground, *encoder, out);
        }
        encoder->LineEnd(out);
        if (out.size() >= kFlushSize) {
            sink(out);
            out.clear();
        }
    }
    encoder->End(out);
    if (!out.empty()) {
        sink(out);
    }
}
