// The text view: layout, scrolling, caret and selection, keyboard and mouse.
#include "view/TextView.h"

#include "platform/Messages.h"
#include "view/Gutter.h"
#include "view/LineLayout.h"
#include "view/RowArithmetic.h"
#include "view/SelectionHtml.h"
#include "view/ViewPainter.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>

namespace {

constexpr int kGutterWidthPlain = 30; // gutter without line numbers
constexpr int kMinGutterDigits = 4;
// Well below a frame, so that input and painting never wait for the scan.
constexpr std::chrono::milliseconds kScanSlice{8};

QString ToUnicode(std::string_view bytes, TCellCoding coding)
{
    std::u16string text;
    text.reserve(bytes.size());
    AppendUtf16(text, bytes, coding);
    return QString::fromStdU16String(text);
}

} // namespace

TTextView::TTextView(QWidget* parent)
    : QAbstractScrollArea(parent), m_binding(m_lines, TNotifyEvent::Of<&TTextView::HighlighterChanged>(this))
{
    m_gutter = new TGutter(this);
    m_binding.SetScanInSlices(true);
    m_scanTimer = new QTimer(this);
    m_scanTimer->setSingleShot(true);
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
    return {TViewOption::eoAutoIndent,   TViewOption::eoDragDropEditing, TViewOption::eoGroupUndo,
            TViewOption::eoSmartTabs,    TViewOption::eoTabsToSpaces,    TViewOption::eoScrollPastEol,
            TViewOption::eoShowScrollHint, TViewOption::eoEnhanceEndKey};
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
    RebuildRows(true);
    SetCaretAndAnchor({}, {});
    m_desiredCol = -1;
    UpdateLayout();
    Repaint();
}

void TTextView::SetSearchEngine(std::unique_ptr<TTextSearchCustom> engine) { m_searchEngine = std::move(engine); }

void TTextView::HighlighterChanged(TObject* /*sender*/)
{
    StartScanIfPending();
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
    for (int n = std::max(m_lines.Count(), 1); n >= 10; n /= 10) {
        ++digits;
    }
    digits = std::max(digits, kMinGutterDigits);
    return digits * m_style.GutterCharWidth() + m_style.GutterCharWidth() * 2 + 4;
}

int TTextView::LinesInWindow() const { return std::max(1, viewport()->height() / m_style.LineHeight()); }

int TTextView::CharsInWindow() const { return std::max(1, (viewport()->width() - TViewStyle::kTextLeft) / m_style.CharWidth()); }

void TTextView::UpdateLayout()
{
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

void TTextView::LayOutVisibleRows() const { m_rows.LineOfRow(AddRows(m_topRow, LinesInWindow())); }

int TTextView::MaxTopRow() const
{
    const int rows = m_rows.RowCount();
    const int max = m_options.Contains(TViewOption::eoScrollPastEof) ? rows - 1 : rows - LinesInWindow();
    return std::max(max, 0);
}

int TTextView::MaxLeftCol() const
{
    if (m_wordWrap) {
        return 0;
    }
    const auto longest = static_cast<int>(std::min<std::size_t>(m_maxLineLength, INT_MAX / 2));
    if (m_options.Contains(TViewOption::eoScrollPastEol)) {
        return std::max(longest, 0);
    }
    return std::max(longest + 1 - CharsInWindow(), 0);
}

void TTextView::UpdateScrollBars()
{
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
    SetCaretAndAnchor(ClampedPosition(m_caret), ClampedPosition(m_anchor));
    UpdateScrollBars();
    Repaint();
}

void TTextView::SetShowLineNumbers(bool show)
{
    if (show != m_showLineNumbers) {
        m_showLineNumbers = show;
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
        UpdateLayout();
        Repaint();
    }
}

void TTextView::Repaint()
{
    viewport()->update();
    m_gutter->update();
}

void TTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateLayout();
}

// ---- positions ----

TBufferCoord TTextView::ToCoord(TViewPosition position)
{
    return {static_cast<int>(std::min<std::size_t>(position.byte, INT_MAX - 1)) + 1, position.line + 1};
}

std::size_t TTextView::MaxCaretByte(int line) const
{
    const std::size_t length = m_lines.Empty() ? 0 : m_lines.Line(line).size();
    if (m_wordWrap || !m_options.Contains(TViewOption::eoScrollPastEol)) {
        return length;
    }
    return std::max(length, static_cast<std::size_t>(MaxLeftCol() + CharsInWindow()));
}

TViewPosition TTextView::ClampedPosition(TViewPosition position) const
{
    if (m_lines.Empty()) {
        return {};
    }
    position.line = std::clamp(position.line, 0, m_lines.Count() - 1);
    position.byte = std::min(position.byte, MaxCaretByte(position.line));
    position.byte = CellStart(m_lines.Line(position.line), position.byte, m_coding);
    return position;
}

TViewPosition TTextView::Clamped(TBufferCoord coord) const
{
    const int line = std::max(coord.Line, 1) - 1;
    const auto byte = static_cast<std::size_t>(std::max(coord.Char, 1) - 1);
    return ClampedPosition({line, byte});
}

int TTextView::DisplayRow(TViewPosition position) const
{
    if (m_lines.Empty()) {
        return 0;
    }
    return m_rows.FirstRow(position.line) + m_rows.RowInLine(m_lines, position.line, position.byte);
}

int TTextView::DisplayColumn(TViewPosition position) const
{
    if (m_lines.Empty()) {
        return 0;
    }
    const std::string_view text = m_lines.Line(position.line);
    const TRowSpan span = m_rows.Span(m_lines, position.line, m_rows.RowInLine(m_lines, position.line, position.byte));
    return ColumnOfByte(text, span.begin, position.byte, m_coding);
}

TViewPosition TTextView::PositionAtRow(int row, int col) const
{
    if (m_lines.Empty()) {
        return {};
    }
    row = m_rows.ClampRow(row);
    const int line = m_rows.LineOfRow(row);
    const TRowSpan span = m_rows.Span(m_lines, line, row - m_rows.FirstRow(line));
    const std::string_view text = m_lines.Line(line);
    col = std::max(col, 0);
    std::size_t byte = ByteAtColumn(text, span.begin, span.end, col, m_coding);
    if (byte == span.end) {
        if (!span.last) {
            // The row's end is the next row's start: stay on this row.
            byte = PrevCellStart(text, span.end, m_coding);
        } else {
            const int width = ColumnAfter(text, span.begin, span.end, 0, m_coding);
            if (col > width) {
                byte = text.size() + static_cast<std::size_t>(col - width);
            }
        }
    }
    return ClampedPosition({line, byte});
}

TViewPosition TTextView::PositionAtPoint(QPoint point) const
{
    const int row = AddRows(m_topRow, point.y() >= 0 ? point.y() / m_style.LineHeight() : -1);
    const int x = point.x() - TViewStyle::kTextLeft;
    const int col = (x >= 0 ? (x + m_style.CharWidth() / 2) / m_style.CharWidth() : 0) + m_leftCol;
    return PositionAtRow(row, col);
}

int TTextView::DisplayRowOf(TBufferCoord coord) const { return DisplayRow(Clamped(coord)) + 1; }

// ---- caret and selection ----

TBufferCoord TTextView::CaretXY() const { return ToCoord(m_caret); }

void TTextView::SetCaretAndAnchor(TViewPosition caret, TViewPosition anchor)
{
    // An empty selection is no selection, wherever the caret stands.
    const auto range = [](TViewPosition a, TViewPosition b) {
        using TRange = std::pair<TViewPosition, TViewPosition>;
        return a == b ? TRange() : TRange(std::min(a, b), std::max(a, b));
    };
    const bool selectionChanged = range(caret, anchor) != range(m_caret, m_anchor);
    const bool caretMoved = caret != m_caret;
    m_caret = caret;
    m_anchor = anchor;
    if (selectionChanged) {
        if (!m_primaryPending) {
            m_primaryPending = true;
            QTimer::singleShot(0, this, &TTextView::OfferPrimarySelection);
        }
        emit SelectionChanged();
    }
    if (caretMoved) {
        emit CaretMoved();
    }
}

void TTextView::SetCaretXY(TBufferCoord coord)
{
    const TViewPosition caret = Clamped(coord);
    SetCaretAndAnchor(caret, caret);
    m_desiredCol = -1;
    EnsureCaretVisible();
    Repaint();
}

TBufferCoord TTextView::BlockBegin() const { return ToCoord(std::min(m_anchor, m_caret)); }

TBufferCoord TTextView::BlockEnd() const { return ToCoord(std::max(m_anchor, m_caret)); }

void TTextView::SetSelection(TBufferCoord begin, TBufferCoord end)
{
    SetCaretAndAnchor(Clamped(end), Clamped(begin));
    m_desiredCol = -1;
    EnsureCaretVisible();
    Repaint();
}

std::string TTextView::SelText() const { return SelectedBytes(m_lines, std::min(m_anchor, m_caret), std::max(m_anchor, m_caret)); }

QString TTextView::SelectedText() const { return ToUnicode(SelText(), m_coding); }

std::size_t TTextView::SelLength() const
{
    if (!SelAvail() || m_lines.Empty()) {
        return 0;
    }
    // Offsets into the whole text count each break as stored, so no line is visited.
    const auto offset = [this](TViewPosition position) {
        return m_lines.LineOffset(position.line) + std::min(position.byte, m_lines.Line(position.line).size());
    };
    return offset(std::max(m_anchor, m_caret)) - offset(std::min(m_anchor, m_caret));
}

QRect TTextView::CellRect(TBufferCoord coord) const
{
    const TViewPosition position = Clamped(coord);
    const int x = TViewStyle::kTextLeft + (DisplayColumn(position) - m_leftCol) * m_style.CharWidth();
    const int y = (DisplayRow(position) - m_topRow) * m_style.LineHeight();
    return {x, y, m_style.CharWidth(), m_style.LineHeight()};
}

std::string TTextView::SelHtml()
{
    const TViewPosition begin = std::min(m_anchor, m_caret);
    const TViewPosition end = std::max(m_anchor, m_caret);
    if (m_binding.ScanPending() && !m_lines.Empty()) {
        m_binding.ScanThrough(std::min(end.line, m_lines.Count() - 1));
    }
    return SelectionHtml(m_lines, m_binding.Highlighter(), begin, end, m_coding, {m_style.color, m_style.fontColor});
}

void TTextView::CopyToClipboard()
{
    if (SelAvail()) {
        auto* data = new QMimeData;
        // The selection joins lines with CR LF; the clipboard here speaks LF.
        data->setText(SelectedText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        const TViewPosition begin = std::min(m_anchor, m_caret);
        const TViewPosition end = std::max(m_anchor, m_caret);
        if (m_lines.LineOffset(end.line) - m_lines.LineOffset(begin.line) <= kMaxOfferedSelectionBytes) {
            data->setHtml(QString::fromStdString(SelHtml()));
        }
        QApplication::clipboard()->setMimeData(data);
    }
}

void TTextView::OfferPrimarySelection()
{
    m_primaryPending = false;
    QClipboard* clipboard = QApplication::clipboard();
    // A huge selection is not copied on every change; Copy still takes it whole.
    if (!clipboard->supportsSelection() || !SelAvail()) {
        return;
    }
    const TViewPosition begin = std::min(m_anchor, m_caret);
    const TViewPosition end = std::max(m_anchor, m_caret);
    if (m_lines.LineOffset(end.line) - m_lines.LineOffset(begin.line) > kMaxOfferedSelectionBytes) {
        return;
    }
    clipboard->setText(SelectedText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QClipboard::Selection);
}

void TTextView::SelectAll()
{
    if (m_lines.Empty()) {
        return;
    }
    const int last = m_lines.Count() - 1;
    SetCaretAndAnchor({last, m_lines.Line(last).size()}, {});
    m_desiredCol = -1;
    Repaint();
}

void TTextView::MoveCaret(TViewPosition position, bool extend)
{
    const TViewPosition caret = ClampedPosition(position);
    SetCaretAndAnchor(caret, extend ? m_anchor : caret);
    EnsureCaretVisible();
    Repaint();
}

void TTextView::MoveRows(int delta, bool extend)
{
    if (m_lines.Empty()) {
        return;
    }
    if (m_desiredCol < 0) {
        m_desiredCol = DisplayColumn(m_caret);
    }
    const int desired = m_desiredCol;
    const int row = m_rows.ClampRow(AddRows(DisplayRow(m_caret), delta));
    MoveCaret(PositionAtRow(row, desired), extend);
    m_desiredCol = desired;
}

void TTextView::EnsureCaretVisible()
{
    if (m_lines.Empty()) {
        return;
    }
    const int row = DisplayRow(m_caret);
    const int lines = LinesInWindow();
    if (row < m_topRow) {
        m_topRow = row;
    } else if (row >= AddRows(m_topRow, lines)) {
        m_topRow = row - lines + 1;
    }
    if (!m_wordWrap) {
        const int col = DisplayColumn(m_caret);
        const int chars = CharsInWindow();
        if (col < m_leftCol) {
            m_leftCol = col;
        } else if (col >= m_leftCol + chars) {
            m_leftCol = col - chars + 1;
        }
    }
    UpdateScrollBars();
}

void TTextView::SelectWordAt(TViewPosition position)
{
    if (m_lines.Empty()) {
        return;
    }
    const TCustomHighlighter* h = m_binding.Highlighter();
    const TCharSet identifierChars = h != nullptr ? h->IdentifierChars() : DefaultIdentifierChars();
    const TCharSet& breaks = h != nullptr ? h->WordBreakChars() : DefaultWordBreakChars();
    const std::string_view text = m_lines.Line(position.line);
    const auto [first, last] = WordBounds(text, position.byte, identifierChars, breaks, m_coding);
    SetCaretAndAnchor({position.line, last}, {position.line, first});
    m_desiredCol = -1;
    EnsureCaretVisible();
    Repaint();
}

// ---- events ----

TPaintModel TTextView::Model() const
{
    TPaintModel model;
    model.lines = &m_lines;
    model.rows = &m_rows;
    model.highlighter = m_binding.Highlighter();
    model.topRow = m_topRow;
    model.leftCol = m_wordWrap ? 0 : m_leftCol;
    model.caret = m_caret;
    model.selectionBegin = std::min(m_anchor, m_caret);
    model.selectionEnd = std::max(m_anchor, m_caret);
    model.showCaret = hasFocus();
    model.activeLineColor = m_activeLineColor;
    model.coding = m_coding;
    return model;
}

void TTextView::paintEvent(QPaintEvent* event)
{
    LayOutVisibleRows();
    if (m_binding.ScanPending() && !m_lines.Empty()) {
        // Drawing a line starts from the end state of the line above: the scan
        // goes first as far as the last line on screen.
        m_binding.ScanThrough(m_rows.LineOfRow(AddRows(m_topRow, LinesInWindow())));
    }
    QPainter painter(viewport());
    PaintTextArea(painter, Model(), m_style, palette(), event->rect(), viewport()->width());
}

void TTextView::PaintGutter(QPainter& painter, const QRect& area)
{
    LayOutVisibleRows();
    ::PaintGutter(painter, Model(), m_style, palette(), area, m_gutter->width(), m_showLineNumbers, m_gutterGradient);
}

void TTextView::keyPressEvent(QKeyEvent* event)
{
    // Alt with a key belongs to the window (its menus, back and forward), never to the caret.
    if (event->modifiers().testFlag(Qt::AltModifier)) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        CopyToClipboard();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const std::string_view text = m_lines.Empty() ? std::string_view() : m_lines.Line(m_caret.line);
    TViewPosition to = m_caret;
    switch (event->key()) {
    case Qt::Key_Left:
        if (to.byte > 0) {
            to.byte = PrevCellStart(text, std::min(to.byte, MaxCaretByte(to.line)), m_coding);
        } else if (to.line > 0) {
            --to.line;
            to.byte = m_lines.Line(to.line).size();
        }
        break;
    case Qt::Key_Right:
        if (to.byte < MaxCaretByte(to.line)) {
            to.byte = NextCellStart(text, to.byte, m_coding);
        } else if (to.line + 1 < m_lines.Count()) {
            ++to.line;
            to.byte = 0;
        }
        break;
    case Qt::Key_Up:
        MoveRows(-1, extend);
        return;
    case Qt::Key_Down:
        MoveRows(1, extend);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int page = LinesInWindow() * (event->key() == Qt::Key_PageUp ? -1 : 1);
        m_topRow = ClampTopRow(AddRows(m_topRow, page));
        MoveRows(page, extend);
        return;
    }
    case Qt::Key_Home:
        to = control ? TViewPosition{} : TViewPosition{to.line, 0};
        break;
    case Qt::Key_End:
        if (control) {
            to.line = std::max(m_lines.Count() - 1, 0);
            to.byte = m_lines.Empty() ? 0 : m_lines.Line(to.line).size();
        } else {
            to.byte = m_options.Contains(TViewOption::eoEnhanceEndKey) ? EnhancedEnd(text, to.byte) : text.size();
        }
        break;
    default:
        // Read-only: typed text, paste, cut, delete and the like change nothing.
        event->accept();
        return;
    }
    m_desiredCol = -1;
    MoveCaret(to, extend);
}

void TTextView::inputMethodEvent(QInputMethodEvent* event) { event->accept(); }

void TTextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_desiredCol = -1;
    if (event->modifiers() == Qt::ControlModifier) {
        MoveCaret(PositionAtPoint(event->position().toPoint()), false);
        emit ControlClicked(CaretXY());
        return;
    }
    MoveCaret(PositionAtPoint(event->position().toPoint()), event->modifiers().testFlag(Qt::ShiftModifier));
    m_dragging = true;
}

void TTextView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    QPoint point = event->position().toPoint();
    // Dragging past the top or bottom scrolls one row per move.
    if (point.y() < 0) {
        m_topRow = std::max(m_topRow - 1, 0);
        point.setY(0);
    } else if (point.y() >= viewport()->height()) {
        m_topRow = ClampTopRow(AddRows(m_topRow, 1));
        point.setY(viewport()->height() - 1);
    }
    m_desiredCol = -1;
    MoveCaret(PositionAtPoint(point), true);
}

void TTextView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
    }
}

void TTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        SelectWordAt(PositionAtPoint(event->position().toPoint()));
    }
}

void TTextView::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        m_zoomWheelAngle = 0;
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One step per notch; touchpads send smaller angles that add up.
    constexpr int kNotch = 120;
    m_zoomWheelAngle += event->angleDelta().y();
    const int steps = m_zoomWheelAngle / kNotch;
    m_zoomWheelAngle -= steps * kNotch;
    if (steps != 0) {
        emit ZoomRequested(steps);
    }
    event->accept();
}

void TTextView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    emit FocusChanged();
}

void TTextView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    emit FocusChanged();
}

bool TTextView::viewportEvent(QEvent* event)
{
    // Nothing may be dropped into a read-only view.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        event->ignore();
        return true;
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

void TTextView::ShowScrollHint(int value)
{
    if (!m_options.Contains(TViewOption::eoShowScrollHint) || m_lines.Empty()) {
        return;
    }
    const int line = m_rows.LineOfRow(value) + 1;
    const QString hint = QString::fromStdString(Messages::Format(Messages::SScrollHintLine, {std::to_string(line)}));
    const QScrollBar* bar = verticalScrollBar();
    QToolTip::showText(bar->mapToGlobal(QPoint(-bar->width() * 3, bar->height() / 2)), hint, this);
}
