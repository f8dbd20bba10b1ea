// Painting of the text area and the gutter.
#include "view/ViewPainter.h"

#include "documents/LineList.h"
#include "highlight/Highlighter.h"
#include "highlight/RangeScan.h"
#include "render/LineRuns.h"
#include "render/ViewColors.h"
#include "view/LineLayout.h"
#include "view/RowArithmetic.h"
#include "view/RowMap.h"
#include "view/ViewStyle.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPalette>
#include <QString>

#include <algorithm>
#include <vector>

namespace {

using TLook = TTokenLook;

// The second column of a wide character: drawn by the glyph on the first. Cells never
// hold U+0000 otherwise, control characters show as blanks.
constexpr char32_t kWideTail = U'\0';

// A piece of a row ready to draw: columns relative to the first visible column,
// one character per cell (a tab already spread into blanks).
struct TSpan {
    int col = 0;
    int width = 0;
    TLook look;
    // Holds one entry per column, so its length equals width; DrawCells relies on this to turn an
    // index into a pixel position.
    std::u32string cells;
};

// Draws characters on the cell grid with the raw font's glyphs: no shaping, and every
// glyph lands exactly on its cell whatever the style's own advance.
void DrawCells(QPainter& painter, const TViewStyle& style, TFontStyles fontStyle, int x, int baseline,
               std::u32string_view cells)
{
    const QRawFont& raw = style.RawFontFor(fontStyle);
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    glyphs.reserve(static_cast<qsizetype>(cells.size()));
    positions.reserve(static_cast<qsizetype>(cells.size()));
    // An invalid raw font skips the glyph loop and goes straight to the fallback.
    bool missing = !raw.isValid();
    for (std::size_t i = 0; i < cells.size() && !missing; ++i) {
        const char32_t c = cells[i];
        if (c == U' ' || c == kWideTail) {
            continue; // blanks need no glyph
        }
        const quint32 glyph = style.GlyphOf(fontStyle, c);
        // Glyph index 0 stands for a character the font does not have. One such character sends
        // the whole run to the fallback, and since nothing has been drawn yet, nothing is drawn
        // twice.
        missing = glyph == 0;
        glyphs.push_back(glyph);
        // The position comes from the index in the run, not from the glyphs added so far, so
        // skipped blanks still take up their cells.
        positions.push_back(QPointF(x + static_cast<int>(i) * style.CharWidth(), baseline));
    }
    if (missing) {
        // A character the font lacks: let Qt find a fallback, still cell by cell. A fallback
        // font's glyph may be wider than a cell; it must not cover its neighbour.
        painter.setFont(style.FontFor(fontStyle));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const char32_t c = cells[i];
            if (c != U' ' && c != kWideTail) {
                const int left = x + static_cast<int>(i) * style.CharWidth();
                // A tail in the next cell marks a wide character, which gets a clip of two columns
                // instead of one.
                const int columns = i + 1 < cells.size() && cells[i + 1] == kWideTail ? 2 : 1;
                painter.save();
                painter.setClipRect(QRect(left, baseline - style.Ascent(), columns * style.CharWidth(), style.LineHeight()),
                                    Qt::IntersectClip);
                painter.drawText(left, baseline, QString::fromUcs4(&c, 1));
                painter.restore();
            }
        }
        return;
    }
    const bool decorated = fontStyle.Contains(TFontStyle::fsUnderline) || fontStyle.Contains(TFontStyle::fsStrikeOut);
    // A run of plain blanks needs no drawing, but an underline or strike-out must show under
    // blanks too.
    if (glyphs.isEmpty() && !decorated) {
        return;
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    if (decorated) {
        // Decorations span the whole run, blanks included.
        run.setUnderline(fontStyle.Contains(TFontStyle::fsUnderline));
        run.setStrikeOut(fontStyle.Contains(TFontStyle::fsStrikeOut));
        run.setBoundingRect(QRectF(x, baseline - style.Ascent(), static_cast<qreal>(cells.size()) * style.CharWidth(),
                                   style.LineHeight()));
        if (glyphs.isEmpty()) {
            // A decorated run of blanks has collected no glyphs. One blank glyph keeps the glyph
            // run from being empty, so its decoration can be drawn.
            glyphs.push_back(style.GlyphOf(fontStyle, U' '));
            positions.push_back(QPointF(x, baseline));
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
        }
    }
    painter.drawGlyphRun(QPointF(0, 0), run);
}

// Paints document lines during one paint call. PaintLine sets the line's background and collects
// its coloured runs, then PaintRow cuts them into spans for each wrapped row. It keeps references
// to its arguments, which must outlive it.
class TLinePainter {
public:
    TLinePainter(QPainter& painter, const TPaintModel& model, const TViewStyle& style, const QPalette& palette,
                 int columns)
        : m_painter(painter), m_model(model), m_style(style), m_palette(palette), m_lines(*model.lines),
          m_columns(columns)
    {
        TCustomHighlighter* h = model.highlighter;
        m_highlighting = h != nullptr && h->Enabled();
        if (h != nullptr) {
            // Taken even from a disabled highlighter, as ScreenRuns does, so both work out the
            // same line background.
            m_whitespace = h->DefaultAttribute(daWhitespace);
        }
    }

    // Draws rows [firstRow, firstRow + count) of line `line`, the first at pixel y.
    void PaintLine(int line, int firstRowInLine, int rowCount, int y)
    {
        const std::string_view text = m_lines.Line(line);
        const bool caretLine = line == m_model.caret.line;
        m_lineBackground = LineBackground(caretLine);
        m_activeOnLine = caretLine && m_model.activeLineColor != clNone;

        std::vector<TRowSpan> spans;
        spans.reserve(static_cast<std::size_t>(rowCount));
        const TRowMap& rows = *m_model.rows;
        const bool wrapping = rows.Wrapping() && rows.RowsOf(line) > 1;
        if (wrapping) {
            // Stops at the requested number of rows or at the line's last row, whichever comes
            // first.
            for (int k = firstRowInLine; static_cast<int>(spans.size()) < rowCount; ++k) {
                spans.push_back(rows.Span(m_lines, line, k));
                if (spans.back().last) {
                    break;
                }
            }
        } else {
            spans.push_back({0, text.size(), true});
        }
        // The bytes that can show: up to the right edge when not wrapping.
        const std::size_t visibleBegin = spans.front().begin;
        std::size_t visibleEnd = spans.back().end;
        if (!wrapping) {
            // A long unwrapped line is cut at the right edge, so tokens far outside the window are
            // not asked for.
            visibleEnd = std::min(text.size(), VisibleEndByte(text));
        }
        // Done once for the whole line, before its rows are painted, because the highlighter reads
        // a line from its start, not from a wrapped row.
        CollectRuns(line, text, visibleBegin, visibleEnd);

        for (const TRowSpan& span : spans) {
            PaintRow(line, text, span, y, wrapping);
            y += m_style.LineHeight();
        }
    }

    // An empty document still shows one empty row, as an empty first line would.
    void PaintEmptyRow(int y)
    {
        // An empty document has no line to look up, so the caret's line number alone decides
        // whether the row gets the active colour.
        m_lineBackground = LineBackground(m_model.caret.line == 0);
        FillLineBackground(y);
    }

private:
    void FillLineBackground(int y)
    {
        // One cell wider than the visible columns, so that the fill reaches past the right edge of
        // the viewport.
        const int width = TViewStyle::kTextLeft + m_columns * m_style.CharWidth() + m_style.CharWidth();
        m_painter.fillRect(QRect(0, y, width, m_style.LineHeight()), ToQColor(m_lineBackground, m_palette));
    }

    TColor LineBackground(bool caretLine) const
    {
        return ::LineBackground(caretLine, m_model.activeLineColor, m_whitespace, m_style.color);
    }

    // The first byte that starts at or past the right edge of the visible columns.
    std::size_t VisibleEndByte(std::string_view text) const
    {
        // Walks the cells from the line's start because a tab's width depends on its column. With
        // a left column of 10 and 80 columns of plain characters, it stops at byte 90.
        const int right = m_model.leftCol + m_columns;
        int col = 0;
        std::size_t i = 0;
        while (i < text.size() && col < right) {
            const TCell cell = CellAt(text, i, m_model.coding);
            col += CellWidth(cell, col);
            i = cell.end;
        }
        return i;
    }

    void CollectRuns(int line, std::string_view /*text*/, std::size_t from, std::size_t to)
    {
        ScreenRuns(m_model, m_style.color, m_style.fontColor, line, from, to, m_runs);
    }

    // Finds the look of a byte by moving runIndex forward, so bytes must be asked for in rising
    // order and the index must start at 0 for a row. Null means that no run covers the byte. The
    // pointer is into m_runs and holds until the next line is collected.
    const TLook* LookAt(std::size_t byte, std::size_t& runIndex) const
    {
        while (runIndex < m_runs.size() && m_runs[runIndex].end <= byte) {
            ++runIndex;
        }
        if (runIndex < m_runs.size() && m_runs[runIndex].begin <= byte) {
            return &m_runs[runIndex].look;
        }
        return nullptr;
    }

    bool Selected(int line, std::size_t byte) const
    {
        const TViewPosition at{line, byte};
        // The end is exclusive: a selection from byte 2 to byte 5 covers bytes 2, 3 and 4.
        return m_model.selectionBegin <= at && at < m_model.selectionEnd;
    }

    void AddCells(int col, int width, const TLook& look, char32_t c, int firstCol, int lastCol)
    {
        // Clip to the visible columns; a tab may be cut at either side.
        const int from = std::max(col, firstCol);
        // A tab covering columns 0 to 7 with the first visible column at 3 gives from = 3 and to =
        // 8, so five blanks remain.
        const int to = std::min(col + width, lastCol);
        if (from >= to) {
            return;
        }
        // Cells join the last span if they look the same and follow it without a gap. Fewer spans
        // mean fewer fills and glyph runs.
        if (m_spans.empty() || m_spans.back().look != look || m_spans.back().col + m_spans.back().width != from - firstCol) {
            m_spans.push_back({from - firstCol, 0, look, {}});
        }
        TSpan& span = m_spans.back();
        span.width += to - from;
        if (width == 1 || c == U' ') {
            span.cells.append(static_cast<std::size_t>(to - from), c);
            return;
        }
        // A wide character: its glyph on its first column, the second holds no glyph of its own.
        // Cut at the left edge, it shows as a blank.
        for (int at = from; at < to; ++at) {
            // With both columns visible, the character and then its tail are stored. When the
            // first column is cut off, `from` is no longer `col`, so the second becomes a blank
            // rather than a tail without its glyph.
            span.cells.push_back(at == col ? c : (at == col + 1 && from == col ? kWideTail : U' '));
        }
    }

    void PaintRow(int line, std::string_view text, const TRowSpan& span, int y, bool wrapping)
    {
        m_spans.clear();
        // From here on, columns count from the row's start, so a wrapped row begins at 0 and an
        // unwrapped one at the scrolled position.
        const int firstCol = wrapping ? 0 : m_model.leftCol;
        const int lastCol = firstCol + m_columns;
        const TLook selected{m_style.selectedForeground, m_style.selectedBackground, {}};
        std::size_t runIndex = 0;
        int col = 0;
        std::size_t byte = span.begin;
        for (; byte < span.end && col < lastCol;) {
            const TCell cell = CellAt(text, byte, m_model.coding);
            const int width = CellWidth(cell, col);
            // Cells wholly left of the window are measured, to keep later columns and tabs right,
            // but not added.
            if (col + width > firstCol) {
                const TLook* look = LookAt(byte, runIndex);
                // Text without a run of its own takes the default font colour on the line's
                // background.
                TLook drawn = look != nullptr ? *look : TLook{m_style.fontColor, m_lineBackground, {}};
                if (Selected(line, byte)) {
                    // The selection replaces both colours but keeps the font style, so bold or
                    // underlined text stays so when selected.
                    drawn.foreground = selected.foreground;
                    drawn.background = selected.background;
                }
                // Control characters, tabs among them, become blanks. This also keeps U+0000 in
                // the text from being taken for a wide character's tail.
                AddCells(col, width, drawn, cell.codePoint < 32 ? U' ' : cell.codePoint, firstCol, lastCol);
            }
            col += width;
            byte = cell.end;
        }
        // Selected virtual space past the line's end, plus one cell for the line break.
        if (span.last && m_model.selectionBegin < m_model.selectionEnd) {
            const TViewPosition& b = m_model.selectionBegin;
            const TViewPosition& e = m_model.selectionEnd;
            if (b.line <= line && line <= e.line) {
                // On the selection's first line, a start in virtual space wins over the text's
                // end. For a text of 4 plain characters and a start at byte 7, the fill begins at
                // column 7.
                const int from = ColumnOfByte(text, span.begin, b.line == line ? std::max(b.byte, text.size()) : text.size(),
                                              m_model.coding);
                // Lines before the selection's last one get a single extra cell for their break.
                // On the last line the fill runs to the selection's end; if that lies within the
                // text, `to` is not above `from` and nothing is added.
                const int to = e.line == line ? ColumnOfByte(text, span.begin, e.byte, m_model.coding) : from + 1;
                for (int at = from; at < std::min(to, lastCol); ++at) {
                    AddCells(at, 1, selected, U' ', firstCol, lastCol);
                }
            }
        }

        const int x0 = TViewStyle::kTextLeft;
        const int cw = m_style.CharWidth();
        const int h = m_style.LineHeight();
        // Background: the line, then every span's own.
        FillLineBackground(y);
        for (const TSpan& s : m_spans) {
            // The line fill has already put this colour there, so a matching span needs no fill of
            // its own.
            if (s.look.background != m_lineBackground) {
                m_painter.fillRect(QRect(x0 + s.col * cw, y, s.width * cw, h), ToQColor(s.look.background, m_palette));
            }
        }
        // Text.
        const int baseline = y + m_style.Ascent();
        for (const TSpan& s : m_spans) {
            m_painter.setPen(ToQColor(s.look.foreground, m_palette));
            // The span's column is relative to the first visible column, so the scroll offset is
            // already out of x.
            DrawCells(m_painter, m_style, s.look.style, x0 + s.col * cw, baseline, s.cells);
        }
    }

    QPainter& m_painter;
    const TPaintModel& m_model;
    const TViewStyle& m_style;
    const QPalette& m_palette;
    const TLineList& m_lines;
    int m_columns;
    bool m_highlighting = false;
    const THighlighterAttributes* m_whitespace = nullptr;
    // Set by PaintLine or PaintEmptyRow before a row is filled; PaintRow also uses it as the
    // background of text without a run.
    TColor m_lineBackground = clNone;
    bool m_activeOnLine = false;
    // Refilled for a line, while m_spans is refilled for a row. As members they keep their storage
    // from one line to the next.
    std::vector<TScreenRun> m_runs;
    std::vector<TSpan> m_spans;
};

// Draws a line number right-aligned at `right`, centred in the row that starts at y.
void DrawNumber(QPainter& painter, const TViewStyle& style, int number, int right, int y)
{
    const QRawFont& raw = style.GutterRawFont();
    const int height = static_cast<int>(raw.ascent() + raw.descent());
    // Half of the spare height goes above the digits. In a row of 20 pixels, digits 14 pixels high
    // start 3 pixels down.
    const int baseline = y + (style.LineHeight() - height) / 2 + static_cast<int>(raw.ascent());
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    int x = right;
    // Digits come off the low end and are put in front: 120 yields 0, 2, 1 while x moves left from
    // the right margin. Numbers start at 1; a 0 would produce no digits.
    for (int n = number; n > 0; n /= 10) {
        x -= style.GutterCharWidth();
        glyphs.push_front(style.GutterDigitGlyph(n % 10));
        positions.push_front(QPointF(x, baseline));
    }
    // If a digit has no glyph, the whole number is drawn by Qt instead, with the same right edge.
    if (!raw.isValid() || glyphs.contains(0u)) {
        painter.setFont(style.GutterFont());
        painter.drawText(QRect(0, y, right, style.LineHeight()), Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
        return;
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
}

} // namespace

void ScreenRuns(const TPaintModel& model, TColor viewColor, TColor fontColor, int line, std::size_t from,
                std::size_t to, std::vector<TScreenRun>& runs)
{
    runs.clear();
    TCustomHighlighter* const bound = model.highlighter;
    // A disabled highlighter supplies no tokens, but the looks below are still built from the
    // bound one.
    TCustomHighlighter* const h = bound != nullptr && bound->Enabled() ? bound : nullptr;
    const bool caretLine = line == model.caret.line;
    const THighlighterAttributes* whitespace = bound != nullptr ? bound->DefaultAttribute(daWhitespace) : nullptr;
    const TLineLooks looks(bound, LineBackground(caretLine, model.activeLineColor, whitespace, viewColor),
                           caretLine && model.activeLineColor != clNone, fontColor);
    if (h != nullptr) {
        // Tokens depend on what the line above left open, such as a comment over several lines, so
        // the state must be set before the line is read.
        SetLineStartState(*h, *model.lines, line);
    }
    // No need to ask for tokens beyond the right edge.
    LineRuns(h, model.lines->Line(line), line, looks, [&runs, from](std::size_t begin, std::size_t end, const TTokenLook& look) {
        // Runs that end at or before `from` are dropped, and one that straddles it is kept whole.
        // With from = 40, the run 20 to 40 goes and 30 to 42 stays, still beginning at 30.
        if (end > from) {
            runs.push_back({begin, end, look});
        }
    }, std::max(to, from + 1));
}

void PaintTextArea(QPainter& painter, const TPaintModel& model, const TViewStyle& style, const QPalette& palette,
                   const QRect& area, int viewportWidth)
{
    const int cw = style.CharWidth();
    const int lh = style.LineHeight();
    // The extra column covers a partly visible cell at the right edge. A text width of 805 pixels
    // with cells of 8 gives 100 + 1 columns; a very narrow view still gets one.
    const int columns = std::max(1, (viewportWidth - TViewStyle::kTextLeft) / cw + 1);
    painter.fillRect(area, ToQColor(style.color, palette));

    const TLineList& lines = *model.lines;
    const TRowMap& rows = *model.rows;
    const int firstVisible = std::max(0, area.top() / lh);
    // QRect's bottom is the last pixel inside the area, so this row is itself part of the repaint,
    // and the end row below adds one.
    const int lastVisible = (area.bottom()) / lh; // inclusive
    const int rowCount = rows.RowCount();
    TLinePainter linePainter(painter, model, style, palette, columns);

    if (lines.Empty() && model.topRow == 0 && firstVisible == 0) {
        linePainter.PaintEmptyRow(0);
    }
    int row = AddRows(model.topRow, firstVisible);
    const int endRow = std::min(rowCount, AddRows(model.topRow, lastVisible + 1));
    while (row < endRow) {
        const int line = rows.LineOfRow(row);
        // Rows are painted in groups by document line, so a wrapped line is highlighted once. If a
        // line of five rows has its third at the top, inLine is 2 and at most three rows are
        // painted.
        const int inLine = row - rows.FirstRow(line);
        const int count = std::min(rows.RowsOf(line) - inLine, endRow - row);
        // The pixel position counts from the window's top row, not from the repaint area.
        linePainter.PaintLine(line, inLine, count, (row - model.topRow) * lh);
        row += count;
    }

    // Right edge.
    const int edgeX = TViewStyle::kTextLeft + (style.rightEdge - (rows.Wrapping() ? 0 : model.leftCol)) * cw;
    if (edgeX >= area.left() && edgeX <= area.right()) {
        painter.setPen(ToQColor(style.rightEdgeColor, palette));
        painter.drawLine(edgeX, area.top(), edgeX, area.bottom());
    }

    // Caret.
    if (model.showCaret) {
        int col = 0; // an empty document keeps its caret at the start of its one row
        // Starts at minus the top row, so adding the caret's document row gives its row in the
        // window: top row 10 and caret row 12 give 2.
        int caretRow = -model.topRow;
        if (!lines.Empty()) {
            const std::string_view text = lines.Line(model.caret.line);
            const int k = rows.RowInLine(lines, model.caret.line, model.caret.byte);
            const TRowSpan span = rows.Span(lines, model.caret.line, k);
            col = ColumnOfByte(text, span.begin, model.caret.byte, model.coding);
            caretRow += rows.FirstRow(model.caret.line) + k;
        }
        const int x = TViewStyle::kTextLeft + (col - (rows.Wrapping() ? 0 : model.leftCol)) * cw;
        // A caret scrolled off above or to the left is not drawn; one beyond the other edges is
        // cut off by the viewport.
        if (caretRow >= 0 && x >= TViewStyle::kTextLeft - 1) {
            painter.fillRect(QRect(x, caretRow * lh, 2, lh), ToQColor(style.fontColor, palette));
        }
    }
}

void PaintGutter(QPainter& painter, const TPaintModel& model, const TViewStyle& style, const QPalette& palette,
                 const QRect& area, int gutterWidth, bool showLineNumbers, bool gradient)
{
    if (gradient) {
        const QColor from = ToQColor(style.gutterGradientStart, palette);
        const QColor to = ToQColor(style.gutterGradientEnd, palette);
        const int steps = std::max(style.gutterGradientSteps, 1);
        for (int i = 0; i < steps; ++i) {
            // Both edges come from the same formula, so one stripe ends where the next begins and
            // rounding leaves no gaps. A gutter of 50 pixels in 8 steps starts with 0 to 6, then 6
            // to 12, and ends at 50.
            const int left = gutterWidth * i / steps;
            const int right = gutterWidth * (i + 1) / steps;
            // Dividing by steps - 1 gives the first stripe the start colour and the last the end
            // colour. A single step is handled apart, as it would divide by zero.
            const auto mix = [&](int a, int b) { return steps == 1 ? a : a + (b - a) * i / (steps - 1); };
            const QColor color(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
            painter.fillRect(QRect(left, area.top(), right - left, area.height()), color);
        }
    } else {
        painter.fillRect(area, ToQColor(style.gutterColor, palette));
    }
    if (!showLineNumbers) {
        return;
    }
    const TRowMap& rows = *model.rows;
    const int lh = style.LineHeight();
    painter.setPen(ToQColor(style.gutterFontColor, palette));
    // Keeps the digits half a character and two pixels away from the gutter's right edge.
    const int rightMargin = style.GutterCharWidth() / 2 + 2;
    if (model.lines->Empty()) {
        // Its one empty row is numbered like any first line.
        if (model.topRow == 0 && area.top() < lh) {
            DrawNumber(painter, style, 1, gutterWidth - rightMargin, 0);
        }
        return;
    }
    const int first = AddRows(model.topRow, std::max(0, area.top() / lh));
    // Here the last row is inclusive, so it is limited to the row count less one.
    const int last = std::min(rows.RowCount() - 1, AddRows(model.topRow, area.bottom() / lh));
    for (int row = first; row <= last; ++row) {
        const int line = rows.LineOfRow(row);
        if (rows.FirstRow(line) != row) {
            continue; // continuation rows of a wrapped line carry no number
        }
        // Lines count from zero inside and from one on screen.
        DrawNumber(painter, style, line + 1, gutterWidth - rightMargin, (row - model.topRow) * lh);
    }
}
