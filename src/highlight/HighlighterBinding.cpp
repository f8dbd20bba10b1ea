// Binding a highlighter to a view's lines.
#include "highlight/HighlighterBinding.h"

#include "documents/LineList.h"
#include "highlight/Highlighter.h"
#include "highlight/RangeScan.h"

THighlighterBinding::THighlighterBinding(TLineList& lines, TNotifyEvent onChanged)
    : m_lines(lines), m_onChanged(onChanged)
{
}

THighlighterBinding::~THighlighterBinding()
{
    m_viewDestroying = true;
    SetHighlighter(nullptr);
}

void THighlighterBinding::SetHighlighter(TCustomHighlighter* highlighter)
{
    if (highlighter == m_highlighter) {
        return;
    }
    const TNotifyEvent changed = TNotifyEvent::Of<&THighlighterBinding::HighlighterChanged>(this);
    const TNotifyEvent freed = TNotifyEvent::Of<&THighlighterBinding::HighlighterFreed>(this);
    if (m_highlighter != nullptr) {
        m_highlighter->UnhookAttributeChange(changed);
        m_highlighter->RemoveFreeNotification(freed);
    }
    if (highlighter != nullptr) {
        highlighter->HookAttributeChange(changed);
        highlighter->FreeNotification(freed);
    }
    m_highlighter = highlighter;
    if (!m_viewDestroying) {
        HighlighterChanged(highlighter);
    }
}

void THighlighterBinding::RescanAll()
{
    if (m_highlighter != nullptr) {
        ScanAllRanges(*m_highlighter, m_lines);
    }
}

int THighlighterBinding::RescanFrom(int n)
{
    if (m_highlighter == nullptr) {
        return n - 1;
    }
    return ScanRangesFrom(*m_highlighter, m_lines, n);
}

void THighlighterBinding::HighlighterChanged(TObject* sender)
{
    // Only a change reported by a highlighter itself can change how lines scan;
    // colours, styles and Enabled leave the stored states valid.
    if (m_highlighter != nullptr && dynamic_cast<TCustomHighlighter*>(sender) != nullptr) {
        ScanAllRanges(*m_highlighter, m_lines);
    }
    if (m_onChanged) {
        m_onChanged(sender);
    }
}

void THighlighterBinding::HighlighterFreed(TObject* sender)
{
    if (sender == m_highlighter) {
        SetHighlighter(nullptr);
    }
}
