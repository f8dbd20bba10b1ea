// The view's side of binding a highlighter to a line list: hooks, destruction
// watch, and the full range scan when the highlighter changes how it scans.
#pragma once

#include "platform/Method.h"
#include "platform/Object.h"

#include "highlight/IncrementalRangeScan.h"

#include <memory>
#include <vector>

class TCustomHighlighter;
class TLineList;

// Owned by a view together with the lines, whose end states it keeps in step
// with the bound highlighter; nothing else writes them. The view hears about
// every change through onChanged (after any range scan), with the sender of the
// change: the highlighter itself after binding or a scanning change, an
// attribute after a colour or style change, none after unbinding or an Enabled
// change.
//
// Highlighters handed to Adopt live exactly as long as the binding: it unbinds
// them quietly before they go. A bound highlighter owned elsewhere that is
// destroyed unbinds itself, as a safety net.
class THighlighterBinding {
public:
    THighlighterBinding(TLineList& lines, TNotifyEvent onChanged);
    // Unbinds without telling the view (it is going away), then frees the adopted highlighters.
    ~THighlighterBinding();
    THighlighterBinding(const THighlighterBinding&) = delete;
    THighlighterBinding& operator=(const THighlighterBinding&) = delete;

    // Takes ownership; binding is separate (SetHighlighter).
    template <typename T>
    T* Adopt(std::unique_ptr<T> highlighter)
    {
        T* raw = highlighter.get();
        m_owned.push_back(std::move(highlighter));
        return raw;
    }

    TCustomHighlighter* Highlighter() const { return m_highlighter; }
    // Binding the bound highlighter again does nothing; nullptr unbinds.
    void SetHighlighter(TCustomHighlighter* highlighter);

    // After the lines were replaced: scans them all when a highlighter is bound.
    void RescanAll();

    // Scanning in slices, the view's choice: binding, a scanning change and
    // RescanAll then only start the full scan, and the states are filled by
    // ScanUntil and, on demand, ScanThrough. The states come out exactly as the
    // scan at once would leave them. Off, and for small documents, every scan
    // runs to the end at once.
    void SetScanInSlices(bool on) { m_scanInSlices = on; }
    // A full scan is under way and has lines left.
    bool ScanPending() const { return m_scan != nullptr && !m_scan->Finished(); }
    // Lines whose end states are final, from the first; all of them when no scan is pending.
    int ScannedLines() const;
    // Scans on until the deadline or the end; returns !ScanPending().
    bool ScanUntil(TIncrementalRangeScan::TClock::time_point deadline);
    // Makes sure line `line` has its end state: before drawing line + 1.
    void ScanThrough(int line);
    // After line n changed: rescans from n until the stored states agree again;
    // returns the last line scanned, or n-1 when nothing was scanned.
    int RescanFrom(int n);

private:
    // Stops listening to the bound highlighter and forgets it, telling no one.
    void Detach();
    void HighlighterChanged(TObject* sender);
    void HighlighterFreed(TObject* sender);
    void ScanAll();

    TLineList& m_lines;
    TNotifyEvent m_onChanged;
    TCustomHighlighter* m_highlighter = nullptr;
    std::vector<std::unique_ptr<TCustomHighlighter>> m_owned;
    bool m_scanInSlices = false;
    std::unique_ptr<TIncrementalRangeScan> m_scan; // the scan under way, with the bound highlighter
};
