// A stretch of a document as an HTML fragment in the colours and styles the view draws it in.
#pragma once

#include "platform/Graphics.h"
#include "view/TextCells.h"
#include "view/ViewSelection.h"

#include <cstddef>
#include <string>

class TCustomHighlighter;
class TLineList;

struct THtmlColours {
    TColor background = clWindow; // the view's own colour
    TColor font = clWindowText;
};

// A selection whose lines hold more bytes than this is offered neither as HTML nor
// as the primary selection: building either on the way would stall the window.
inline constexpr std::size_t kMaxOfferedSelectionBytes = 16 << 20;

// UTF-8 HTML: one pre block, a span per run that does not look like the page.
// Bytes become characters in the given coding. The highlighter, when bound and
// enabled, scans each line from the stored end state of the line above, so those
// states must be final for the lines before `end`. No caret line is marked.
std::string SelectionHtml(const TLineList& lines, TCustomHighlighter* highlighter, TViewPosition begin,
                          TViewPosition end, TCellCoding coding, const THtmlColours& colours);
