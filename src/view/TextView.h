// The read-only text view: lines with a gutter, highlighting, caret, selection and word wrap.
#pragma once

#include "documents/LineList.h"
#include "highlight/Highlighter.h"
#include "highlight/HighlighterBinding.h"
#include "platform/Graphics.h"
#include "search/BufferCoord.h"
#include "search/TextSearch.h"
#include "view/RowMap.h"
#include "view/ViewOptions.h"
#include "view/ViewSelection.h"
#include "view/ViewStyle.h"

#include <QAbstractScrollArea>

#include <memory>
#include <string>

class QTimer;
class TGutter;
struct TPaintModel;

// Shows a finished document, which never changes while shown: SetDocument hands
// it over whole, and the view gives out const access only. Positions in the
// public interface are 1-based (column = byte index + 1), as are rows and the
// first visible column; inside, everything counts from 0. Rows are display
// rows, which differ from lines only under word wrap.
//
// Ownership: the view owns its document, every highlighter handed to
// AdoptHighlighter and its search engine; binding a highlighter with
// SetHighlighter does not transfer ownership, and a bound highlighter that is
// destroyed unbinds itself.
class TTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TTextView(QWidget* parent = nullptr);
    ~TTextView() override;

    static TViewOptions DefaultOptions();

    // Takes the document: caret to (1,1), no selection, scrolled to the top, rows
    // laid out again, and every line scanned when a highlighter is bound.
    void SetDocument(TLineList&& lines);
    // Hands the document back and shows an empty one: the same bytes are about to be
    // shown in another coding.
    TLineList TakeDocument();
    const TLineList& Lines() const { return m_lines; }

    template <typename T>
    T* AdoptHighlighter(std::unique_ptr<T> highlighter)
    {
        return m_binding.Adopt(std::move(highlighter));
    }
    TCustomHighlighter* Highlighter() const { return m_binding.Highlighter(); }
    // nullptr unbinds. Binding scans every line once: a large document in slices
    // on idle time after the first paint, lines about to be drawn first.
    void SetHighlighter(TCustomHighlighter* highlighter) { m_binding.SetHighlighter(highlighter); }
    // Whether the scan after binding or loading still has lines left.
    bool ScanPending() const { return m_binding.ScanPending(); }
    // Runs the rest of that scan now.
    void FinishScan();
    // Under word wrap, rows are laid out as far as the window and the caret need
    // and the rest on idle time: whether some are still left, and laying them out now.
    bool LayoutPending() const { return !m_rows.Finished(); }
    void FinishLayout();

    void SetSearchEngine(std::unique_ptr<TTextSearchCustom> engine);
    TTextSearchCustom* SearchEngine() const { return m_searchEngine.get(); }
    // Finds the pattern from the caret, forwards or backwards (tsoBackwards), and
    // selects the match: the caret ends after it going forwards, before it going
    // backwards, and the view scrolls to show it. False, with nothing changed, when
    // there is no match in that direction or no search engine.
    bool FindAndSelect(const std::string& pattern, TTextSearchOptions options);
    // Selects a match found elsewhere (a search in files) as a forward find selects
    // it: caret after it, scrolled the same way. Clamped to the text.
    void SelectMatch(TBufferCoord start, int length);

    TBufferCoord CaretXY() const;
    // Moves the caret (clamped to the text) and drops the selection.
    void SetCaretXY(TBufferCoord coord);
    TBufferCoord BlockBegin() const;
    TBufferCoord BlockEnd() const;
    // Selects from begin to end and puts the caret at end, scrolled into view.
    void SetSelection(TBufferCoord begin, TBufferCoord end);
    bool SelAvail() const { return m_anchor != m_caret; }
    // The selected bytes, lines joined by CR LF.
    std::string SelText() const;
    // The selection decoded as the reader sees it, lines joined by CR LF.
    QString SelectedText() const;
    // The same when the selection lies within one line (what a find proposes), else empty.
    QString SelectionInOneLine() const;
    // How many bytes of the file the selection covers, line breaks as stored; 0 without one.
    std::size_t SelLength() const;
    // The same and the caret's 1-based column in characters, as the status bar counts
    // them: bytes in Windows-1252, code points in UTF-8 (a byte-order mark counts none).
    std::size_t SelCharacters() const;
    int CaretCharacterColumn() const;
    // The selection as an HTML fragment in the colours and styles it is drawn in.
    std::string SelHtml();
    // Puts the selection on the clipboard as Unicode text and as HTML; nothing without a selection.
    void CopyToClipboard();
    void SelectAll();

    // Puts the caret at the start of a line (clamped) and scrolls there as a find does.
    void GotoLine(int line);
    // Where the character at coord is drawn, in viewport coordinates (also when scrolled out of sight).
    QRect CellRect(TBufferCoord coord) const;
    // Where the selection shows, in global coordinates; empty without one.
    QRect SelectionScreenRect() const;

    int TopLine() const { return m_topRow + 1; }
    void SetTopLine(int row);
    int LinesInWindow() const;
    int CharsInWindow() const;
    int DisplayRowOf(TBufferCoord coord) const;
    // Lays out every row first, as anything that needs the last row does.
    int DisplayRowCount() const;
    int LeftChar() const { return m_leftCol + 1; }
    void SetLeftChar(int column);

    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool on);
    // How bytes become characters on screen; the lines, the highlighter and the
    // search keep working on the bytes. Positions stay byte positions, but the
    // caret and the selection only ever stand between two characters.
    TCellCoding CellCoding() const { return m_coding; }
    void SetCellCoding(TCellCoding coding);
    TColor ActiveLineColor() const { return m_activeLineColor; }
    void SetActiveLineColor(TColor color);
    TViewOptions Options() const { return m_options; }
    void SetOptions(TViewOptions options);
    bool ShowLineNumbers() const { return m_showLineNumbers; }
    void SetShowLineNumbers(bool show);
    bool GutterGradient() const { return m_gutterGradient; }
    void SetGutterGradient(bool gradient);
    // The font size in points; the cell, the gutter and the layout follow.
    int FontSize() const { return m_style.Font().pointSize(); }
    void SetFontSize(int points);
    int ExtraLineSpacing() const { return m_style.ExtraLineSpacing(); }
    void SetExtraLineSpacing(int pixels);

    // Fonts, cell metrics and colours.
    const TViewStyle& Style() const { return m_style; }
    const TRowMap& RowMap() const { return m_rows; }
    int GutterWidth() const;

    // Called by the gutter widget.
    void PaintGutter(QPainter& painter, const QRect& area);

signals:
    // The selected range changed; a selection that stays empty while the caret moves does not count.
    void SelectionChanged();
    // The view gained or lost the keyboard focus.
    void FocusChanged();
    // The scan in slices has reached `scanned` of `total` lines; sent after each
    // slice, the last time with scanned == total.
    void ScanProgress(int scanned, int total);
    // The caret moved to another place in the text.
    void CaretMoved();
    // Ctrl with the mouse wheel: steps > 0 to enlarge, < 0 to shrink. The view
    // does not zoom itself; the window decides for all views at once.
    void ZoomRequested(int steps);
    // A click with Ctrl held has put the caret at `coord`; the window looks up what
    // stands there. The view selects nothing and starts no drag for such a click.
    void ControlClicked(TBufferCoord coord);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Run by the binding after any highlighter change (and its scan, if any).
    void HighlighterChanged(TObject* sender);
    void StartScanIfPending();
    // One slice of the scan on idle time, short enough that no event waits long.
    void ContinueScan();
    // One slice of laying out rows on idle time; the scroll range follows.
    void ContinueLayout();
    TPaintModel Model() const;

    void UpdateLayout();
    // force: the lines were replaced; relayout: the rules of breaking changed.
    void RebuildRows(bool force, bool relayout = false);
    void UpdateGutterGeometry();
    void UpdateScrollBars();
    // The scroll range while rows are still being laid out counts one row for each
    // line not laid out yet; it only grows.
    int MaxTopRow() const;
    // row clamped to [0, MaxTopRow()] as the finished layout would clamp it.
    int ClampTopRow(int row) const;
    void LayOutVisibleRows() const;
    int MaxLeftCol() const;
    void Repaint();

    // Caret and anchor change only here, so the selection signal cannot be missed.
    void SetCaretAndAnchor(TViewPosition caret, TViewPosition anchor);
    // Selects [start, start + length) in one line and scrolls it into view as a find does.
    void ShowMatch(TBufferCoord start, int length, bool backwards);
    // The first visible row that brings `row` into view, centred when it lies more than a row outside.
    int CenteredTopRow(int row) const;

    TViewPosition Clamped(TBufferCoord coord) const;
    TViewPosition ClampedPosition(TViewPosition position) const;
    static TBufferCoord ToCoord(TViewPosition position);
    std::size_t MaxCaretByte(int line) const;
    int DisplayRow(TViewPosition position) const;
    int DisplayColumn(TViewPosition position) const;
    TViewPosition PositionAtRow(int row, int col) const;
    TViewPosition PositionAtPoint(QPoint point) const;
    void MoveCaret(TViewPosition position, bool extend);
    void MoveRows(int delta, bool extend);
    void EnsureCaretVisible();
    void SelectWordAt(TViewPosition position);
    void ShowScrollHint(int value);
    // Offers the selection to the windowing system's primary selection, where there is one.
    void OfferPrimarySelection();
    TCharSet WrapWordChars() const;

    TLineList m_lines;
    THighlighterBinding m_binding; // refers to m_lines
    std::unique_ptr<TTextSearchCustom> m_searchEngine;

    TViewStyle m_style;
    TRowMap m_rows;
    TGutter* m_gutter = nullptr;
    QTimer* m_scanTimer = nullptr;
    QTimer* m_layoutTimer = nullptr;

    TViewPosition m_caret;
    TViewPosition m_anchor;
    int m_desiredCol = -1; // kept across vertical moves
    int m_topRow = 0;
    int m_leftCol = 0;
    std::size_t m_maxLineLength = 0;

    TViewOptions m_options = DefaultOptions();
    TColor m_activeLineColor = clNone;
    bool m_wordWrap = false;
    TCellCoding m_coding = TCellCoding::ccWindows1252;
    bool m_showLineNumbers = false;
    bool m_gutterGradient = false;
    bool m_dragging = false;
    bool m_primaryPending = false; // the primary selection is refreshed once per turn of the event loop
    int m_zoomWheelAngle = 0; // wheel angle not yet turned into a zoom step
    bool m_syncingScrollBars = false;
};
