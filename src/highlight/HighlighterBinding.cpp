// Binding a highlighter to a view's lines.
#include "highlight/HighlighterBinding.h"

#include "documents/LineList.h"
#include "highlight/Highlighter.h"
#include "highlight/RangeScan.h"

THighlighterBinding::THighlighterBinding(TLineList& lines, TNotifyEvent onChanged)
    : m_lines(lines), m_onChanged(onChanged)
{
}

THighlighterBinding::~THighlighterBinding() { Detach(); }

void THighlighterBinding::SetHighlighter(TCustomHighlighter* highlighter)
{
    if (highlighter == m_highlighter) {
        return;
    }
    Detach();
    if (highlighter != nullptr) {
        highlighter->HookAttributeChange(TNotifyEvent::Of<&THighlighterBinding::HighlighterChanged>(this));
        highlighter->FreeNotification(TNotifyEvent::Of<&THighlighterBinding::HighlighterFreed>(this));
    }
    m_highlighter = highlighter;
    HighlighterChanged(highlighter);
}

void THighlighterBinding::Detach()
{
    if (m_highlighter != nullptr) {
        m_highlighter->UnhookAttributeChange(TNotifyEvent::Of<&THighlighterBinding::HighlighterChanged>(this));
        m_highlighter->RemoveFreeNotification(TNotifyEvent::Of<&THighlighterBinding::HighlighterFreed>(this));
        m_highlighter = nullptr;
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
    if (sender != m_highlighter) {
        return;
    }
    // The highlighter's hooks go with it; it may be half destroyed, so it is not touched.
    m_highlighter = nullptr;
    HighlighterChanged(nullptr);
}
