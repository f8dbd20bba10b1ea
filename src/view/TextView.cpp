// The text view: its document and highlighter, layout, scrolling and settings. Positions,
// caret and selection are in TextViewCaret.cpp, keyboard and mouse in TextViewInput.cpp.
#include "view/TextView.h"

#include "view/Gutter.h"
#include "view/LineLayout.h"
#include "view/RowArithmetic.h"
#include "view/ViewPainter.h"

#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>

namespace {

// Holds the scroll position, row layout and settings of the view and keeps them in step. Most
// setters change a field, rebuild the rows if the change can move them, refit the scroll bars and
// repaint. m_topRow and m_leftCol are the shared scroll state: UpdateScrollBars clamps them and
// pushes them to the bars, scrollContentsBy reads them back when the user scrolls. Scanning and
// row layout run in short slices on two timers, and the Finish methods complete them at once.
constexpr int kGutterWidthPlain = 30; // gutter without line numbers
constexpr int kMinGutterDigits = 4;
// Well below a frame, so that input and painting never wait for the scan.
constexpr std::chrono::milliseconds kScanSlice{8};

} // namespace

TTextView::TTextView(QWidget* parent)
    : QAbstractScrollArea(parent), m_binding(m_lines, TNotifyEvent::Of<&TTextView::HighlighterChanged>(this))
{
    // The gutter and both timers must exist before UpdateLayout at the end, which places the
    // gutter and starts or stops the layout timer.
    m_gutter = new TGutter(this);
    m_binding.SetScanInSlices(true);
    m_scanTimer = new QTimer(this);
    m_scanTimer->setSingleShot(true);
    // A zero interval fires once waiting events are handled. Being single-shot, the timer is
    // started again after each unfinished slice, so input and painting get their turn in between.
    m_scanTimer->setInterval(0);
    connect(m_scanTimer, &QTimer::timeout, this, &TTextView::ContinueScan);
    m_layoutTimer = new QTimer(this);
    m_layoutTimer->setSingleShot(true);
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &TTextView::ContinueLayout);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    viewport()->setCursor(Qt::IBeamCursor);
    // Qt no longer clears the background, so painting must cover every pixel of the area it is
    // asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, &TTextView::ShowScrollHint);
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [] { QToolTip::hideText(); });
    UpdateLayout();
}

TTextView::~TTextView() = default;

TViewOptions TTextView::DefaultOptions()
{
    return {TViewOption::eoScrollPastEol, TViewOption::eoShowScrollHint, TViewOption::eoEnhanceEndKey};
}

// ---- document and highlighter ----

void TTextView::SetDocument(TLineList&& lines)
{
    m_lines = std::move(lines);
    m_maxLineLength = m_lines.LongestLine();
    m_binding.RescanAll();
    StartScanIfPending();
    m_topRow = 0;
    m_leftCol = 0;
    // Forced, because a new document with as many lines as the old one would otherwise look
    // unchanged and keep the old rows.
    RebuildRows(true);
    SetCaretAndAnchor({}, {});
    m_desiredCol = -1;
    UpdateLayout();
    Repaint();
}

TLineList TTextView::TakeDocument()
{
    TLineList lines = std::move(m_lines);
    // Replaces the moved-from lines at once and resets caret, scrolling and rows with them.
    SetDocument(TLineList());
    return lines;
}

void TTextView::SetSearchEngine(std::unique_ptr<TTextSearchCustom> engine) { m_searchEngine = std::move(engine); }

void TTextView::HighlighterChanged(TObject* /*sender*/)
{
    StartScanIfPending();
    // Measured before the rows are rebuilt, since the character width decides how many columns a
    // row has.
    m_style.MeasureFor(m_binding.Highlighter());
    // Rows end where tokens end, and any change may have moved them.
    RebuildRows(false, true);
    UpdateLayout();
    Repaint();
}

void TTextView::StartScanIfPending()
{
    if (m_binding.ScanPending()) {
        m_scanTimer->start();
    } else {
        m_scanTimer->stop();
    }
}

void TTextView::ContinueScan()
{
    const bool finished = m_binding.ScanUntil(std::chrono::steady_clock::now() + kScanSlice);
    if (!finished) {
        // Started before the signal goes out, so that a slot calling FinishScan can still stop it.
        m_scanTimer->start();
    }
    emit ScanProgress(m_binding.ScannedLines(), m_lines.Count());
}

void TTextView::FinishScan()
{
    if (m_binding.ScanPending()) {
        m_binding.ScanThrough(m_lines.Count() - 1);
        m_scanTimer->stop();
        emit ScanProgress(m_lines.Count(), m_lines.Count());
    }
}

void TTextView::ContinueLayout()
{
    if (!m_rows.LayOutUntil(std::chrono::steady_clock::now() + kScanSlice)) {
        m_layoutTimer->start();
    }
    // The scroll range grows as the rows below come in.
    UpdateScrollBars();
}

void TTextView::FinishLayout()
{
    m_rows.LayOutAll();
    m_layoutTimer->stop();
    UpdateScrollBars();
}

int TTextView::DisplayRowCount() const
{
    // Until the layout is finished the row count is provisional, with one row for each line not
    // laid out yet.
    m_rows.LayOutAll();
    return m_rows.RowCount();
}

TCharSet TTextView::WrapWordChars() const
{
    const TCustomHighlighter* h = m_binding.Highlighter();
    return h != nullptr ? h->IdentifierChars() : DefaultIdentifierChars();
}

// ---- layout and scrolling ----

int TTextView::GutterWidth() const
{
    if (!m_showLineNumbers) {
        return kGutterWidthPlain;
    }
    int digits = 1;
    // Counts decimal digits: 9999 lines give 4, 10000 give 5. With the minimum of 4, the gutter
    // keeps its width up to 9999 lines.
    for (int n = std::max(m_lines.Count(), 1); n >= 10; n /= 10) {
        ++digits;
    }
    digits = std::max(digits, kMinGutterDigits);
    return digits * m_style.GutterCharWidth() + m_style.GutterCharWidth() * 2 + 4;
}

// Only whole lines count. The minimum of 1 keeps paging and the scroll range sensible in a window
// lower than one line.
int TTextView::LinesInWindow() const { return std::max(1, viewport()->height() / m_style.LineHeight()); }

int TTextView::CharsInWindow() const { return std::max(1, (viewport()->width() - TViewStyle::kTextLeft) / m_style.CharWidth()); }

void TTextView::UpdateLayout()
{
    // The gutter comes first: its margin narrows the viewport, whose width gives the columns for
    // wrapping. The scroll range comes last because it needs the row count.
    UpdateGutterGeometry();
    RebuildRows(false);
    UpdateScrollBars();
}

void TTextView::UpdateGutterGeometry()
{
    const int width = GutterWidth();
    setViewportMargins(width, 0, 0, 0);
    const QRect contents = contentsRect();
    m_gutter->setGeometry(contents.left(), contents.top(), width, viewport()->height());
}

void TTextView::RebuildRows(bool force, bool relayout)
{
    const int columns = CharsInWindow();
    const TWrapRules rules{WrapWordChars(), m_coding};
    TCustomHighlighter* highlighter = m_binding.Highlighter();
    // Columns, breaking rules and highlighter matter only under word wrap; without it, an equal
    // line count is enough to keep the map.
    const bool same = m_rows.LineCount() == m_lines.Count() && m_rows.Wrapping() == m_wordWrap &&
                      (!m_wordWrap || (m_rows.Columns() == columns && m_rows.Rules() == rules &&
                                       m_rows.Highlighter() == highlighter && !relayout));
    if (!force && same) {
        return;
    }
    // Keep the line at the top in view across the new layout; a map of other
    // lines (filled but not yet announced) has nothing worth keeping.
    force = force || m_rows.LineCount() != m_lines.Count();
    int topLine = 0;
    int topInLine = 0;
    if (!force && !m_lines.Empty()) {
        topLine = m_rows.LineOfRow(m_topRow);
        topInLine = m_topRow - m_rows.FirstRow(topLine);
    }
    // The rows down to the top line are laid out now, the rest on idle time.
    m_rows.Start(m_lines, m_wordWrap, columns, rules, highlighter);
    if (!force && !m_lines.Empty()) {
        // If the top was the third row of a line (topInLine 2) and the line now has two rows,
        // min(2, 1) puts the top at its second row.
        m_topRow = m_rows.FirstRow(topLine) + std::min(topInLine, m_rows.RowsOf(topLine) - 1);
    }
    if (m_rows.Finished()) {
        m_layoutTimer->stop();
    } else {
        m_layoutTimer->start();
    }
}

int TTextView::ClampTopRow(int row) const
{
    // Lay out past the rows the window would show, so that the provisional row
    // count cannot pull the top up where the finished layout would not.
    m_rows.LineOfRow(AddRows(row, LinesInWindow()));
    return std::clamp(row, 0, MaxTopRow());
}

// Called for its effect, not its result: finding the line of that row makes the layout reach past
// the window.
void TTextView::LayOutVisibleRows() const { m_rows.LineOfRow(AddRows(m_topRow, LinesInWindow())); }

int TTextView::MaxTopRow() const
{
    const int rows = m_rows.RowCount();
    // With 100 rows and 30 in the window, the last top row is 99 when scrolling past the end is
    // allowed and 70 otherwise. Short documents go negative here and are raised to 0 below.
    const int max = m_options.Contains(TViewOption::eoScrollPastEof) ? rows - 1 : rows - LinesInWindow();
    return std::max(max, 0);
}

int TTextView::MaxLeftCol() const
{
    if (m_wordWrap) {
        return 0;
    }
    // The cap leaves room for the addition below and keeps the conversion to int from overflowing.
    const auto longest = static_cast<int>(std::min<std::size_t>(m_maxLineLength, INT_MAX / 2));
    if (m_options.Contains(TViewOption::eoScrollPastEol)) {
        return std::max(longest, 0);
    }
    // The extra column is the caret's place after the last character: a longest line of 80 in a
    // window of 60 scrolls as far as 21.
    return std::max(longest + 1 - CharsInWindow(), 0);
}

void TTextView::UpdateScrollBars()
{
    // Setting a bar's value calls scrollContentsBy. Without this flag, moving the vertical bar
    // would overwrite m_leftCol with the horizontal bar's old value before that bar is set.
    m_syncingScrollBars = true;
    m_topRow = ClampTopRow(m_topRow);
    m_leftCol = m_wordWrap ? 0 : std::clamp(m_leftCol, 0, MaxLeftCol());
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, MaxTopRow());
    vertical->setPageStep(LinesInWindow());
    vertical->setSingleStep(1);
    vertical->setValue(m_topRow);
    setHorizontalScrollBarPolicy(m_wordWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, MaxLeftCol());
    horizontal->setPageStep(CharsInWindow());
    horizontal->setSingleStep(1);
    horizontal->setValue(m_leftCol);
    m_syncingScrollBars = false;
}

void TTextView::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    if (m_syncingScrollBars) {
        return;
    }
    // Reached when the bars move by other means than UpdateScrollBars, so here the bars lead and
    // the fields follow.
    m_topRow = verticalScrollBar()->value();
    m_leftCol = m_wordWrap ? 0 : horizontalScrollBar()->value();
    Repaint();
}

void TTextView::SetTopLine(int row)
{
    m_topRow = ClampTopRow(row - 1);
    UpdateScrollBars();
    Repaint();
}

void TTextView::SetLeftChar(int column)
{
    m_leftCol = std::clamp(column - 1, 0, MaxLeftCol());
    UpdateScrollBars();
    Repaint();
}

void TTextView::SetWordWrap(bool on)
{
    if (on == m_wordWrap) {
        return;
    }
    // A caret on screen is the reader's place and stays in view; otherwise the
    // line at the top stays there.
    const int caretRow = m_lines.Empty() ? 0 : DisplayRow(m_caret);
    // Worked out in the old rows, so it must come before m_wordWrap changes and the rows are
    // rebuilt.
    const bool caretShown = caretRow >= m_topRow && caretRow < AddRows(m_topRow, LinesInWindow());
    m_wordWrap = on;
    m_leftCol = 0;
    RebuildRows(false);
    UpdateScrollBars();
    if (caretShown) {
        EnsureCaretVisible();
    }
    Repaint();
}

void TTextView::SetCellCoding(TCellCoding coding)
{
    if (coding == m_coding) {
        return;
    }
    m_coding = coding;
    // Clamped after the coding is set: a caret between the two bytes of a UTF-8 character is a
    // valid place in Windows-1252 but falls inside a cell in UTF-8.
    SetCaretAndAnchor(ClampedPosition(m_caret), ClampedPosition(m_anchor));
    RebuildRows(false);
    UpdateScrollBars();
    Repaint();
}

void TTextView::SetActiveLineColor(TColor color)
{
    if (color != m_activeLineColor) {
        m_activeLineColor = color;
        Repaint();
    }
}

void TTextView::SetOptions(TViewOptions options)
{
    if (options == m_options) {
        return;
    }
    m_options = options;
    // Both ends are clamped again under the new options; the scroll limits worked out next depend
    // on the options too.
    SetCaretAndAnchor(ClampedPosition(m_caret), ClampedPosition(m_anchor));
    UpdateScrollBars();
    Repaint();
}

void TTextView::SetShowLineNumbers(bool show)
{
    if (show != m_showLineNumbers) {
        m_showLineNumbers = show;
        // The gutter's width changes, and with it the columns left for text, so wrapped rows may
        // break elsewhere.
        UpdateLayout();
        Repaint();
    }
}

void TTextView::SetGutterGradient(bool gradient)
{
    if (gradient != m_gutterGradient) {
        m_gutterGradient = gradient;
        m_gutter->update();
    }
}

void TTextView::SetFontSize(int points)
{
    if (points == FontSize() || points < 1) {
        return;
    }
    m_style.SetPointSize(points);
    // The line at the top stays there, as when wrapping is switched.
    UpdateLayout();
    Repaint();
}

void TTextView::SetExtraLineSpacing(int pixels)
{
    if (pixels != m_style.ExtraLineSpacing()) {
        m_style.SetExtraLineSpacing(pixels);
        // The line height decides how many rows fit, and so the page step and the scroll range.
        UpdateLayout();
        Repaint();
    }
}

void TTextView::Repaint()
{
    // Both calls only queue a repaint, and Qt merges repeated requests, so calling this several
    // times in one turn costs little.
    viewport()->update();
    m_gutter->update();
}

void TTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width can change where wrapped rows break; a new height changes the scroll range and
    // the gutter's height.
    UpdateLayout();
}
