// Which highlighter a CLI command scans with, and its binding to a line list.
#pragma once

#include "documents/DocumentKind.h"
#include "highlight/Highlighter.h"

#include <cstdint>
#include <memory>

class TLineList;

// The highlighter a document window binds for this kind of document.
std::unique_ptr<TCustomHighlighter> CreateHighlighterFor(TDocumentKind kind);

// Binds a highlighter to a line list the way the view does: binding runs the full
// range scan, and every later HighlightChanged from a highlighter runs it again.
// The highlighter and the lines must outlive the binding.
class TLineListBinding : public TObject {
public:
    TLineListBinding(TCustomHighlighter& highlighter, TLineList& lines);
    ~TLineListBinding() override;

    // Tokens before the line ends, counted by the most recent full scan.
    std::int64_t TokenCount() const { return m_tokenCount; }

private:
    void HighlighterChanged(TObject* sender);
    void ScanAll();

    TCustomHighlighter& m_highlighter;
    TLineList& m_lines;
    std::int64_t m_tokenCount = 0;
};
