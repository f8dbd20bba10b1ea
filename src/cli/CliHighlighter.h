// Which highlighter a CLI command scans with.
#pragma once

#include "documents/DocumentKind.h"
#include "highlight/Highlighter.h"

#include <cstdint>
#include <memory>

class TLineList;
class TLineReader;

// The highlighter a document window binds for this kind of document.
std::unique_ptr<TCustomHighlighter> CreateHighlighterFor(TDocumentKind kind);

// Tokens before the line ends over all lines, scanned in one pass from the first line;
// the stored end states are neither read nor written.
std::int64_t CountTokens(TCustomHighlighter& highlighter, const TLineList& lines);
// The same for the lines a reader gives, counted into lineCount as they come.
std::int64_t CountTokens(TCustomHighlighter& highlighter, TLineReader& reader, int& lineCount);
