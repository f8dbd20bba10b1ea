// The colours and settings a document window gives its two highlighters, shared with the terminal output.
#pragma once

#include "platform/Graphics.h"

class TDfmHighlighter;
class TPasHighlighter;

// The document view's own colours: its background, text and active-line colour.
inline constexpr TColor kDocumentColor = clWindow;
inline constexpr TColor kDocumentFontColor = clWindowText;
inline constexpr TColor kDocumentActiveLineColor = 0x00E1FFFF;

void StyleAsDocument(TPasHighlighter& highlighter);
void StyleAsDocument(TDfmHighlighter& highlighter);
