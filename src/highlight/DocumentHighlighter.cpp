// Which highlighter a kind of document is scanned with.
#include "highlight/DocumentHighlighter.h"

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
