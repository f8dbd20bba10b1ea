// The view's side of binding a highlighter to a line list: hooks, destruction
// watch, and the full range scan when the highlighter changes how it scans.
#pragma once

#include "platform/Method.h"
#include "platform/Object.h"

class TCustomHighlighter;
class TLineList;

// Owned by a view together with the lines. The view hears about every change
// through onChanged (after any range scan), with the sender of the change:
// the highlighter itself after binding or a scanning change, an attribute after
// a colour or style change, none after unbinding or an Enabled change.
class THighlighterBinding {
public:
    THighlighterBinding(TLineList& lines, TNotifyEvent onChanged);
    // Unbinds without telling the view: it is going away.
    ~THighlighterBinding();
    THighlighterBinding(const THighlighterBinding&) = delete;
    THighlighterBinding& operator=(const THighlighterBinding&) = delete;

    TCustomHighlighter* Highlighter() const { return m_highlighter; }
    // Binding the bound highlighter again does nothing; nullptr unbinds. The
    // highlighter is not owned; its destruction unbinds it.
    void SetHighlighter(TCustomHighlighter* highlighter);

    // After the lines were replaced: scans them all when a highlighter is bound.
    void RescanAll();
    // After line n changed: rescans from n until the stored states agree again;
    // returns the last line scanned, or n-1 when nothing was scanned.
    int RescanFrom(int n);

    // From now on unbinding runs no change handler.
    void SetViewDestroying() { m_viewDestroying = true; }

private:
    void HighlighterChanged(TObject* sender);
    void HighlighterFreed(TObject* sender);

    TLineList& m_lines;
    TNotifyEvent m_onChanged;
    TCustomHighlighter* m_highlighter = nullptr;
    bool m_viewDestroying = false;
};
