// The text view: positions, the caret and the selection, and what is copied from it.
#include "view/TextView.h"

#include "platform/Utf8.h"

#include "view/LineLayout.h"
#include "view/RowArithmetic.h"
#include "view/SelectionHtml.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

QString ToUnicode(std::string_view bytes, TCellCoding coding)
{
    std::u16string text;
    // Enough for either coding: a Windows-1252 byte becomes one UTF-16 unit, a UTF-8 sequence
    // never takes more units than it has bytes, and an invalid byte becomes the single unit
    // U+FFFD.
    text.reserve(bytes.size());
    AppendUtf16(text, bytes, coding);
    return QString::fromStdU16String(text);
}

} // namespace

// ---- positions ----

TBufferCoord TTextView::ToCoord(TViewPosition position)
{
    // Capped at INT_MAX - 1 before the step from 0-based to 1-based, so that adding 1 cannot
    // overflow.
    return {static_cast<int>(std::min<std::size_t>(position.byte, INT_MAX - 1)) + 1, position.line + 1};
}

// The furthest byte position the caret may take on a line. Without word wrap and with
// eoScrollPastEol, that can lie beyond the line's last byte, so code that indexes the text with a
// caret position has to cut it to the line's size first.
std::size_t TTextView::MaxCaretByte(int line) const
{
    const std::size_t length = m_lines.Empty() ? 0 : m_lines.Line(line).size();
    if (m_wordWrap || !m_options.Contains(TViewOption::eoScrollPastEol)) {
        return length;
    }
    return std::max(length, static_cast<std::size_t>(MaxLeftCol() + CharsInWindow()));
}

// The line is clamped before the byte because the byte's limit depends on the line. CellStart then
// moves a position inside a character back to its start: in UTF-8, byte 1 of a line beginning with
// a two-byte character becomes 0. Positions past the end of the line pass through CellStart
// unchanged.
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
    // Raised to 1 before the subtraction; a zero or negative column would otherwise wrap to a huge
    // value in the cast to std::size_t.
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
    // The column counts from the start of the display row that holds the byte, so under word wrap
    // it starts again at 0 on each continuation row.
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
            // Only a column beyond the text leads past the end, one byte for each extra column. On
            // an unwrapped line of 5 ASCII characters, column 8 gives 5 + (8 - 5) = 8.
            const int width = ColumnAfter(text, span.begin, span.end, 0, m_coding);
            if (col > width) {
                byte = text.size() + static_cast<std::size_t>(col - width);
            }
        }
    }
    // Cuts a position past the end back to the line's length where MaxCaretByte does not allow it.
    return ClampedPosition({line, byte});
}

TViewPosition TTextView::PositionAtPoint(QPoint point) const
{
    // A point above the viewport counts as one row above the top, however far away it is. Division
    // alone would not do: it truncates towards zero, so a y of -5 would still give row 0.
    const int row = AddRows(m_topRow, point.y() >= 0 ? point.y() / m_style.LineHeight() : -1);
    const int x = point.x() - TViewStyle::kTextLeft;
    // Half a character is added so that a click goes to the nearer cell edge. With a width of 8, x
    // = 3 gives column 0 and x = 5 gives column 1.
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
    // Worked out before the members are overwritten. The ends are put in order, so swapping caret
    // and anchor over the same range moves the caret but does not change the selection.
    const bool selectionChanged = range(caret, anchor) != range(m_caret, m_anchor);
    const bool caretMoved = caret != m_caret;
    // Both members are set before either signal goes out, so a slot that asks for the caret or the
    // selection gets the new state.
    m_caret = caret;
    m_anchor = anchor;
    if (selectionChanged) {
        // However many changes come before the event loop runs again, one call is queued, and it
        // reads the selection as it stands then.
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
    // Forgets the column kept for vertical moves; the next MoveRows takes it from the new caret
    // position.
    m_desiredCol = -1;
    EnsureCaretVisible();
    Repaint();
}

TBufferCoord TTextView::BlockBegin() const { return ToCoord(std::min(m_anchor, m_caret)); }

TBufferCoord TTextView::BlockEnd() const { return ToCoord(std::max(m_anchor, m_caret)); }

void TTextView::SetSelection(TBufferCoord begin, TBufferCoord end)
{
    // The end becomes the caret and the beginning the anchor. They may come in either order, since
    // readers of the selection sort the two.
    SetCaretAndAnchor(Clamped(end), Clamped(begin));
    m_desiredCol = -1;
    EnsureCaretVisible();
    Repaint();
}

std::string TTextView::SelText() const { return SelectedBytes(m_lines, std::min(m_anchor, m_caret), std::max(m_anchor, m_caret)); }

QString TTextView::SelectedText() const { return ToUnicode(SelText(), m_coding); }

QString TTextView::SelectionInOneLine() const
{
    if (!SelAvail() || BlockBegin().Line != BlockEnd().Line) {
        return {};
    }
    return SelectedText();
}

std::size_t TTextView::SelLength() const
{
    if (!SelAvail() || m_lines.Empty()) {
        return 0;
    }
    // Offsets into the whole text count each break as stored, so no line is visited.
    const auto offset = [this](TViewPosition position) {
        // A position past the end of its line counts as the line's end, so the padding adds no
        // bytes and the offset cannot run into the next line.
        return m_lines.LineOffset(position.line) + std::min(position.byte, m_lines.Line(position.line).size());
    };
    return offset(std::max(m_anchor, m_caret)) - offset(std::min(m_anchor, m_caret));
}

std::size_t TTextView::SelCharacters() const
{
    if (m_coding == TCellCoding::ccWindows1252 || !SelAvail() || m_lines.Empty()) {
        return SelLength();
    }
    const TViewPosition begin = std::min(m_anchor, m_caret);
    const TViewPosition end = std::max(m_anchor, m_caret);
    const auto offset = [this](TViewPosition position) {
        return m_lines.LineOffset(position.line) + std::min(position.byte, m_lines.Line(position.line).size());
    };
    const std::size_t from = offset(begin);
    std::size_t count = Utf8::Length(m_lines.Text().substr(from, offset(end) - from));
    // Utf8::Length counts the mark as a code point. It is taken off only when the selection covers
    // all three of its bytes at the start of the document.
    if (begin.line == 0 && begin.byte == 0 && (end.line > 0 || end.byte >= 3) && Utf8::StartsWithBom(m_lines.Line(0))) {
        --count; // the mark shows nothing
    }
    return count;
}

int TTextView::CaretCharacterColumn() const
{
    const TBufferCoord caret = CaretXY();
    if (m_coding == TCellCoding::ccWindows1252 || m_lines.Empty()) {
        return caret.Char;
    }
    const std::string_view line = m_lines.Line(caret.Line - 1);
    const auto before = static_cast<std::size_t>(caret.Char - 1);
    const std::size_t inLine = std::min(before, line.size());
    // Code points up to the end of the line, then one column for each position past it. A line
    // holding one two-byte character with the caret at byte 4 gives 1 + 2 + 1 = 4.
    std::size_t column = Utf8::Length(line.substr(0, inLine)) + (before - inLine) + 1;
    if (caret.Line == 1 && inLine >= 3 && Utf8::StartsWithBom(line)) {
        --column;
    }
    return static_cast<int>(std::min<std::size_t>(column, INT_MAX));
}

QRect TTextView::CellRect(TBufferCoord coord) const
{
    const TViewPosition position = Clamped(coord);
    // Negative offsets are kept, so a cell scrolled out to the left or above gets coordinates
    // outside the viewport.
    const int x = TViewStyle::kTextLeft + (DisplayColumn(position) - m_leftCol) * m_style.CharWidth();
    const int y = (DisplayRow(position) - m_topRow) * m_style.LineHeight();
    return {x, y, m_style.CharWidth(), m_style.LineHeight()};
}

QRect TTextView::SelectionScreenRect() const
{
    if (!SelAvail()) {
        return {};
    }
    // The box around the first selected cell and the cell at the selection's end. Lines between
    // them may reach further right than it does.
    const QRect cells = CellRect(BlockBegin()).united(CellRect(BlockEnd()));
    return {viewport()->mapToGlobal(cells.topLeft()), cells.size()};
}

std::string TTextView::SelHtml()
{
    const TViewPosition begin = std::min(m_anchor, m_caret);
    const TViewPosition end = std::max(m_anchor, m_caret);
    // SelectionHtml starts each line from the stored end state of the line above, so a scan still
    // under way has to be brought up to the selection's last line first.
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
        // Above the limit only the HTML is left out; the plain text is already set.
        if (m_lines.LineOffset(end.line) - m_lines.LineOffset(begin.line) <= kMaxOfferedSelectionBytes) {
            data->setHtml(QString::fromStdString(SelHtml()));
        }
        // The clipboard takes ownership of the data here.
        QApplication::clipboard()->setMimeData(data);
    }
}

void TTextView::OfferPrimarySelection()
{
    // Cleared before any return below; if it stayed set, later selection changes would queue no
    // further offer.
    m_primaryPending = false;
    QClipboard* clipboard = QApplication::clipboard();
    // A huge selection is not copied on every change; Copy still takes it whole.
    if (!clipboard->supportsSelection() || !SelAvail()) {
        // Nothing is cleared on this path: text offered earlier stays in the primary selection
        // after the view's own selection is dropped.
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
    // The caret goes to the end of the text, but EnsureCaretVisible is not called, so the view
    // stays scrolled where it is.
    SetCaretAndAnchor({last, m_lines.Line(last).size()}, {});
    m_desiredCol = -1;
    Repaint();
}

void TTextView::MoveCaret(TViewPosition position, bool extend)
{
    const TViewPosition caret = ClampedPosition(position);
    // When extending, the anchor stays and the selection grows or shrinks with the caret;
    // otherwise both move together and the selection is dropped.
    SetCaretAndAnchor(caret, extend ? m_anchor : caret);
    EnsureCaretVisible();
    Repaint();
}

void TTextView::MoveRows(int delta, bool extend)
{
    if (m_lines.Empty()) {
        return;
    }
    // The column is taken on the first of a run of vertical moves and kept for the rest. From
    // column 40 through a line of 10 characters, the caret returns to column 40 on the next line
    // that is long enough.
    if (m_desiredCol < 0) {
        m_desiredCol = DisplayColumn(m_caret);
    }
    const int desired = m_desiredCol;
    const int row = m_rows.ClampRow(AddRows(DisplayRow(m_caret), delta));
    MoveCaret(PositionAtRow(row, desired), extend);
    // Slots run by MoveCaret's signals may call a setter such as SetCaretXY, which resets the
    // column; the local copy puts it back.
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
        // Scrolls just far enough to make the caret's row the last one in the window: with 20 rows
        // and the caret on row 35, the top becomes 16.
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

// Expects a valid line: position.line is used as it comes, without clamping.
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
    // The caret stands after the word and the anchor before it, so extending the selection
    // afterwards keeps the word's start fixed.
    SetCaretAndAnchor({position.line, last}, {position.line, first});
    m_desiredCol = -1;
    EnsureCaretVisible();
    Repaint();
}
