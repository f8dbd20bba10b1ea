// Which highlighter a CLI command scans with.
#include "cli/CliHighlighter.h"

#include "documents/LineList.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/PasHighlighter.h"

std::unique_ptr<TCustomHighlighter> CreateHighlighterFor(TDocumentKind kind)
{
    switch (kind) {
    case TDocumentKind::dkPlainSource:
        return std::make_unique<TPasHighlighter>();
    case TDocumentKind::dkFormFile:
        return std::make_unique<TDfmHighlighter>();
    }
    return nullptr;
}

namespace {

template <typename THighlighter>
std::int64_t CountTokensOf(THighlighter& h, const TLineList& lines)
{
    std::int64_t count = 0;
    h.ResetRangeState();
    for (int i = 0; i < lines.Count(); ++i) {
        for (h.StartLine(lines.Line(i), i); !h.AtLineEnd(); h.NextToken()) {
            ++count;
        }
    }
    return count;
}

} // namespace

std::int64_t CountTokens(TCustomHighlighter& highlighter, const TLineList& lines)
{
    // Both document highlighters are final, so their calls here go straight to them.
    if (auto* pascal = dynamic_cast<TPasHighlighter*>(&highlighter)) {
        return CountTokensOf(*pascal, lines);
    }
    if (auto* form = dynamic_cast<TDfmHighlighter*>(&highlighter)) {
        return CountTokensOf(*form, lines);
    }
    return CountTokensOf(highlighter, lines);
}
