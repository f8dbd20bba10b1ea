// The text view: painting, keyboard, mouse, wheel and focus.
#include "view/TextView.h"

#include "platform/Messages.h"
#include "view/Gutter.h"
#include "view/LineLayout.h"
#include "view/RowArithmetic.h"
#include "view/ViewPainter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

// ---- events ----

TPaintModel TTextView::Model() const
{
    TPaintModel model;
    // The model borrows the lines, the row map and the highlighter by pointer, so it is built
    // afresh for a paint and must not be kept beyond it.
    model.lines = &m_lines;
    model.rows = &m_rows;
    model.highlighter = m_binding.Highlighter();
    model.topRow = m_topRow;
    // Wrapped text is drawn from column 0, whatever left column was stored before wrapping.
    model.leftCol = m_wordWrap ? 0 : m_leftCol;
    model.caret = m_caret;
    // The painter expects the ends in text order, while caret and anchor may stand either way
    // round.
    model.selectionBegin = std::min(m_anchor, m_caret);
    model.selectionEnd = std::max(m_anchor, m_caret);
    model.showCaret = hasFocus();
    model.activeLineColor = m_activeLineColor;
    model.coding = m_coding;
    return model;
}

void TTextView::paintEvent(QPaintEvent* event)
{
    // Must come first: both the scan below and the painter look up lines through the row map.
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
    // The gutter may be painted before the text area, so it cannot rely on paintEvent having laid
    // out the rows.
    LayOutVisibleRows();
    ::PaintGutter(painter, Model(), m_style, palette(), area, m_gutter->width(), m_showLineNumbers, m_gutterGradient);
}

// Horizontal moves work out a target in `to` and share the exit at the bottom, which forgets the
// remembered column. Up, Down and the page keys return early through MoveRows to keep it.
void TTextView::keyPressEvent(QKeyEvent* event)
{
    // Alt with a key belongs to the window (its menus, back and forward), never to the caret.
    if (event->modifiers().testFlag(Qt::AltModifier)) {
        // An ignored key event is passed on to the parent widget.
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
            // The byte is capped first because the stored caret may lie beyond the present limit,
            // for example after virtual space was switched off.
            to.byte = PrevCellStart(text, std::min(to.byte, MaxCaretByte(to.line)), m_coding);
        } else if (to.line > 0) {
            --to.line;
            to.byte = m_lines.Line(to.line).size();
        }
        break;
    case Qt::Key_Right:
        // Where virtual space is allowed, the limit lies past the text, so Right goes on there
        // before it passes to the next line.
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
        // The window and the caret move by the same number of rows, so the caret keeps its height
        // on screen. Near either end of the text the two are clamped separately.
        m_topRow = ClampTopRow(AddRows(m_topRow, page));
        MoveRows(page, extend);
        return;
    }
    case Qt::Key_Home:
        // Home goes to the start of the whole line, not of the wrapped row; with Ctrl it goes to
        // the start of the document.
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
    // Compares for Ctrl alone, so Ctrl with Shift still extends the selection. The caret is moved
    // before the signal, which therefore carries the clicked place, and no drag begins.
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
    // The button state is checked as well as the flag, so a release that did not arrive here
    // cannot leave the view selecting.
    if (!m_dragging || !event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    QPoint point = event->position().toPoint();
    // Dragging past the top or bottom scrolls one row per move.
    if (point.y() < 0) {
        m_topRow = std::max(m_topRow - 1, 0);
        // Pulling the point back inside makes PositionAtPoint pick the row that has just scrolled
        // into view.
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
        // Qt delivers the second press as a double click instead of a press, so m_dragging stays
        // false and a small move with the button held does not undo the word selection.
        SelectWordAt(PositionAtPoint(event->position().toPoint()));
    }
}

void TTextView::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        // Plain scrolling drops a partly gathered zoom step, so it cannot add to a later Ctrl
        // gesture.
        m_zoomWheelAngle = 0;
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One step per notch; touchpads send smaller angles that add up.
    constexpr int kNotch = 120;
    m_zoomWheelAngle += event->angleDelta().y();
    // Three moves of 50 add up to 150, which gives one step and leaves 30 for later. Division
    // truncates toward zero, so -150 likewise gives -1 and leaves -30.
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
    // The caret is drawn just while the view has focus, so a change of focus needs a repaint.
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
        // Returning true ends the handling here, so the base class does not see the drag events.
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
    // The scroll value is a display row counted from zero; the hint shows the document line it
    // belongs to, counted from one.
    const int line = m_rows.LineOfRow(value) + 1;
    const QString hint = QString::fromStdString(Messages::Format(Messages::SScrollHintLine, {std::to_string(line)}));
    const QScrollBar* bar = verticalScrollBar();
    // The tip is placed three bar widths to the left of the scroll bar, at half its height.
    QToolTip::showText(bar->mapToGlobal(QPoint(-bar->width() * 3, bar->height() / 2)), hint, this);
}
