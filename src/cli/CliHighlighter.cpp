// Which highlighter a CLI command scans with, and its binding to a line list.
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

TLineListBinding::TLineListBinding(TCustomHighlighter& highlighter, TLineList& lines)
    : m_highlighter(highlighter), m_lines(lines)
{
    m_highlighter.HookAttributeChange(TNotifyEvent::Of<&TLineListBinding::HighlighterChanged>(this));
    ScanAll();
}

TLineListBinding::~TLineListBinding()
{
    m_highlighter.UnhookAttributeChange(TNotifyEvent::Of<&TLineListBinding::HighlighterChanged>(this));
}

void TLineListBinding::HighlighterChanged(TObject* sender)
{
    // Attribute changes only change colours; a changed setting of the highlighter changes the tokens.
    if (dynamic_cast<TCustomHighlighter*>(sender) != nullptr) {
        ScanAll();
    }
}

void TLineListBinding::ScanAll()
{
    // The full range scan, counting tokens on the way so that stats needs no second pass.
    m_tokenCount = 0;
    if (m_lines.Empty()) {
        return;
    }
    m_highlighter.ResetRangeState();
    for (int i = 0; i < m_lines.Count(); ++i) {
        for (m_highlighter.StartLine(m_lines.Line(i), i); !m_highlighter.AtLineEnd(); m_highlighter.NextToken()) {
            ++m_tokenCount;
        }
        m_lines.SetRangeState(i, m_highlighter.RangeState());
    }
}
