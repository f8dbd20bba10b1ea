// Which colours and style a line and its tokens are drawn in.
#pragma once

#include "platform/Graphics.h"

class THighlighterAttributes;

struct TTokenLook {
    TColor foreground = clNone;
    TColor background = clNone;
    TFontStyles style;
    friend bool operator==(const TTokenLook&, const TTokenLook&) = default;
};

// The caret line's active colour when there is one, else the whitespace
// attribute's background when it has one, else the view's own colour.
TColor LineBackground(bool caretLine, TColor activeLineColor, const THighlighterAttributes* whitespace, TColor viewColor);

// A token with an attribute takes its style and colours, where clNone falls back
// to the line background and the font colour; on an active caret line the line
// background wins. A token without an attribute is plain.
TTokenLook TokenLook(const THighlighterAttributes* attribute, TColor lineBackground, bool activeCaretLine,
                     TColor fontColor);

// The attribute for text after a NUL: the comment attribute when the last token
// drawn had it, otherwise the whitespace attribute.
const THighlighterAttributes* FillAttribute(const THighlighterAttributes* lastDrawn,
                                            const THighlighterAttributes* comment,
                                            const THighlighterAttributes* whitespace);
