// Colour resolution for lines and tokens.
#include "render/ViewColors.h"

#include "highlight/Highlighter.h"

// Colours are settled from the most specific source to the most general, with clNone meaning
// unset; the line's background is what TokenLook falls back to.
TColor LineBackground(bool caretLine, TColor activeLineColor, const THighlighterAttributes* whitespace, TColor viewColor)
{
    // A caret line whose active colour is clNone is coloured like any other line.
    if (caretLine && activeLineColor != clNone) {
        return activeLineColor;
    }
    if (whitespace != nullptr && whitespace->Background() != clNone) {
        return whitespace->Background();
    }
    return viewColor;
}

TTokenLook TokenLook(const THighlighterAttributes* attribute, TColor lineBackground, bool activeCaretLine,
                     TColor fontColor)
{
    if (attribute == nullptr) {
        return {fontColor, lineBackground, {}};
    }
    // The caret line overrides only the background; the token keeps its own foreground and style.
    const TColor background =
        (attribute->Background() == clNone || activeCaretLine) ? lineBackground : attribute->Background();
    const TColor foreground = attribute->Foreground() == clNone ? fontColor : attribute->Foreground();
    return {foreground, background, attribute->Style()};
}

const THighlighterAttributes* FillAttribute(const THighlighterAttributes* lastDrawn,
                                            const THighlighterAttributes* comment,
                                            const THighlighterAttributes* whitespace)
{
    // Attributes are compared by address. Without the null test, two null pointers would match and
    // return null instead of whitespace.
    return (lastDrawn != nullptr && lastDrawn == comment) ? comment : whitespace;
}
