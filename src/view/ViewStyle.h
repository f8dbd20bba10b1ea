// Fonts, cell metrics and colours of a text view, in one place.
#pragma once

#include "platform/Graphics.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRawFont>

#include <array>

class TCustomHighlighter;

// Turns a colour value into a QColor: literal $00BBGGRR, or a system colour taken from the palette.
QColor ToQColor(TColor color, const QPalette& palette);

struct TViewStyle {
    TViewStyle();

    // Measures the cell from the bold/italic combinations used by the highlighter's
    // attributes, or from the plain font when there is none or it has no attributes.
    void MeasureCell(const TCustomHighlighter* highlighter);
    const QFont& FontFor(TFontStyles style) const { return m_fonts[style.Bits() & kFontStyleMask]; }
    // Text is drawn glyph by glyph on the cell grid, without shaping: the raw font
    // for a style's bold/italic part, and the glyph of each Windows-1252 byte in it
    // (0 when the font has none, e.g. for bytes that name no character).
    const QRawFont& RawFontFor(TFontStyles style) const { return m_rawFonts[style.Bits() & kFaceStyleMask]; }
    quint32 GlyphOf(TFontStyles style, unsigned char c) const { return m_glyphs[style.Bits() & kFaceStyleMask][c]; }
    const QRawFont& GutterRawFont() const { return m_gutterRawFont; }
    quint32 GutterDigitGlyph(int digit) const { return m_gutterDigits[static_cast<std::size_t>(digit)]; }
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
    std::array<QFont, kFontStyleCombinations> m_fonts;
    std::array<QRawFont, kFaceCombinations> m_rawFonts;
    std::array<std::array<quint32, 256>, kFaceCombinations> m_glyphs{};
    QRawFont m_gutterRawFont;
    std::array<quint32, 10> m_gutterDigits{};
};
