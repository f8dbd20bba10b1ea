// Which highlighter a CLI command scans with.
#include "cli/CliHighlighter.h"

#include "documents/LineList.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/PasHighlighter.h"
#include "highlight/RangeScan.h"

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

std::int64_t CountTokens(TCustomHighlighter& highlighter, const TLineList& lines)
{
    std::int64_t count = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        for (StartLineScan(highlighter, lines, i); !highlighter.AtLineEnd(); highlighter.NextToken()) {
            ++count;
        }
    }
    return count;
}
