// Draws a view's text area and gutter from a snapshot of its state.
#pragma once

#include "platform/Graphics.h"
#include "render/ViewColors.h"
#include "view/TextCells.h"
#include "view/ViewSelection.h"

#include <cstddef>
#include <vector>

class QPainter;
class QPalette;
class QRect;
class TCustomHighlighter;
class TLineList;
class TRowMap;
class TViewStyle;

// What painting needs to know; the view fills one per paint. Rows and columns 0-based.
struct TPaintModel {
    const TLineList* lines = nullptr;
    const TRowMap* rows = nullptr;
    TCustomHighlighter* highlighter = nullptr; // drawn plain when none or disabled
    int topRow = 0;
    int leftCol = 0;   // first visible column when not wrapping
    TViewPosition caret;
    TViewPosition selectionBegin; // ordered; equal when nothing is selected
    TViewPosition selectionEnd;
    bool showCaret = false;
    TColor activeLineColor = clNone;
    TCellCoding coding = TCellCoding::ccWindows1252;
};

// A stretch of a line in one look, as the screen shows it.
struct TScreenRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    TTokenLook look;
};

// The runs of one look that cover bytes [from, to) of a line (at least), in the looks the
// painter draws them in, caret line included; the highlighter scans from the stored end
// state of the line above. Used by the painter for every line it draws.
void ScreenRuns(const TPaintModel& model, TColor viewColor, TColor fontColor, int line, std::size_t from,
                std::size_t to, std::vector<TScreenRun>& runs);

// Paints every row that meets `area` (viewport coordinates), in phases:
// backgrounds (line, tokens, selection), text, right edge, caret. Each visible
// line is scanned from the stored end state of the line above; nothing else is read.
void PaintTextArea(QPainter& painter, const TPaintModel& model, const TViewStyle& style, const QPalette& palette,
                   const QRect& area, int viewportWidth);

// Paints the gutter: the gradient (or plain gutter colour) and, when asked, the
// number of each line on its first row.
void PaintGutter(QPainter& painter, const TPaintModel& model, const TViewStyle& style, const QPalette& palette,
                 const QRect& area, int gutterWidth, bool showLineNumbers, bool gradient);
