// Binding a highlighter to a view's lines.
#include "highlight/HighlighterBinding.h"

#include "documents/LineList.h"
#include "highlight/Highlighter.h"
#include "highlight/RangeScan.h"

namespace {

// Small documents are scanned at once: a few milliseconds, and no visible difference.
constexpr int kLinesScannedAtOnce = 20000;

} // namespace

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
    m_scan.reset();
}

void THighlighterBinding::RescanAll()
{
    if (m_highlighter != nullptr) {
        ScanAll();
    }
}

void THighlighterBinding::ScanAll()
{
    if (!m_scanInSlices || m_lines.Count() <= kLinesScannedAtOnce) {
        m_scan.reset();
        ScanAllRanges(*m_highlighter, m_lines);
        return;
    }
    m_scan = std::make_unique<TIncrementalRangeScan>(*m_highlighter, m_lines);
}

int THighlighterBinding::ScannedLines() const { return ScanPending() ? m_scan->ScannedLines() : m_lines.Count(); }

bool THighlighterBinding::ScanUntil(TIncrementalRangeScan::TClock::time_point deadline)
{
    if (m_scan != nullptr) {
        m_scan->ScanUntil(deadline);
    }
    return !ScanPending();
}

void THighlighterBinding::ScanThrough(int line)
{
    if (m_scan != nullptr) {
        m_scan->ScanThrough(line);
    }
}

int THighlighterBinding::RescanFrom(int n)
{
    if (m_highlighter == nullptr) {
        return n - 1;
    }
    // Stopping at the first unchanged state needs every state after it to be final.
    ScanThrough(m_lines.Count() - 1);
    return ScanRangesFrom(*m_highlighter, m_lines, n);
}

void THighlighterBinding::HighlighterChanged(TObject* sender)
{
    // Only a change reported by a highlighter itself can change how lines scan;
    // colours, styles and Enabled leave the stored states valid.
    if (m_highlighter != nullptr && dynamic_cast<TCustomHighlighter*>(sender) != nullptr) {
        ScanAll();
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
    m_scan.reset();
    HighlighterChanged(nullptr);
}
