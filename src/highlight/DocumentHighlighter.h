// Which highlighter a kind of document is scanned with.
#pragma once

#include "documents/DocumentKind.h"
#include "highlight/Highlighter.h"

#include <memory>

// The highlighter a document window binds for this kind of document, with its
// default settings; the caller owns it.
std::unique_ptr<TCustomHighlighter> CreateHighlighterFor(TDocumentKind kind);
