// Fonts, cell metrics and colours of a text view, in one place.
#pragma once

#include "platform/Graphics.h"

#include <QColor>
#include <QFont>
#include <QPalette>

#include <array>

class TCustomHighlighter;

// Turns a colour value into a QColor: literal $00BBGGRR, or a system colour taken from the palette.
QColor ToQColor(TColor color, const QPalette& palette);

struct TViewStyle {
    TViewStyle();

    // Measures the cell from the bold/italic combinations used by the highlighter's
    // attributes, or from the plain font when there is none or it has no attributes.
    void MeasureCell(const TCustomHighlighter* highlighter);
    const QFont& FontFor(TFontStyles style) const { return m_fonts[style.Bits() & 0x0F]; }
    // Whether text in this style can be drawn as a run: its advance matches the cell.
    bool RunsFit(TFontStyles style) const { return m_runsFit[style.Bits() & 0x0F]; }
    void SetFont(const QFont& font);

    QFont font;
    QFont gutterFont;
    int extraLineSpacing = 0;
    int charWidth = 8;
    int lineHeight = 16;
    int ascent = 12;
    int gutterCharWidth = 7;
    int rightEdge = 80;
    TColor color = clWindow;          // the view's background
    TColor fontColor = clWindowText;
    TColor selectedBackground = clHighlight;
    TColor selectedForeground = clHighlightText;
    TColor rightEdgeColor = clSilver;
    TColor gutterColor = clBtnFace;
    TColor gutterFontColor = clWindowText;
    TColor gutterGradientStart = clWindow;
    TColor gutterGradientEnd = clBtnFace;
    int gutterGradientSteps = 48;

private:
    std::array<QFont, 16> m_fonts;
    std::array<bool, 16> m_runsFit{};
};
