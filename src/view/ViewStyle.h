// Fonts, cell metrics and colours of a text view, in one place.
#pragma once

#include "platform/Graphics.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRawFont>

#include <array>
#include <unordered_map>

class TCustomHighlighter;

// Turns a colour value into a QColor: literal $00BBGGRR, or a system colour taken from the palette.
QColor ToQColor(TColor color, const QPalette& palette);

// The look of a text view: its fonts and colours, which are settings, and the
// cell metrics and glyph tables derived from them, which are kept in step in one
// place (Remeasure) whenever a setting they depend on changes.
class TViewStyle {
public:
    TViewStyle();

    // Pixels between the gutter and the first column of text.
    static constexpr int kTextLeft = 2;

    const QFont& Font() const { return m_font; }
    void SetFont(const QFont& font);
    // The text in `points`, the gutter's numbers two points smaller (never below six).
    void SetPointSize(int points);
    static constexpr int kDefaultPointSize = 10;
    // Pixels added to every row's height.
    int ExtraLineSpacing() const { return m_extraLineSpacing; }
    void SetExtraLineSpacing(int pixels);
    // The cell is measured in the bold/italic combinations that the highlighter's
    // attributes use, or in the plain font when there is none or it has no
    // attributes; a new font keeps that choice.
    void MeasureFor(const TCustomHighlighter* highlighter);

    int CharWidth() const { return m_charWidth; }
    int LineHeight() const { return m_lineHeight; }
    int Ascent() const { return m_ascent; }
    const QFont& GutterFont() const { return m_gutterFont; }
    int GutterCharWidth() const { return m_gutterCharWidth; }

    const QFont& FontFor(TFontStyles style) const { return m_fonts[style.Bits() & kFontStyleMask]; }
    // Text is drawn glyph by glyph on the cell grid, without shaping: the raw font
    // for a style's bold/italic part, and the glyph of a character in it (0 when
    // the font has none).
    const QRawFont& RawFontFor(TFontStyles style) const { return m_rawFonts[style.Bits() & kFaceStyleMask]; }
    quint32 GlyphOf(TFontStyles style, char32_t c) const;
    const QRawFont& GutterRawFont() const { return m_gutterRawFont; }
    quint32 GutterDigitGlyph(int digit) const { return m_gutterDigits[static_cast<std::size_t>(digit)]; }

    // Colours and the right edge: plain settings that nothing is derived from.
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
    void BuildGlyphTables();
    void BuildGutterGlyphs();
    void Remeasure();

    QFont m_font;
    QFont m_gutterFont;
    int m_extraLineSpacing = 0;
    // The bold/italic combinations the highlighter's attributes use; none without one.
    std::array<bool, kFaceCombinations> m_attributeFaces{};

    int m_charWidth = 8;
    int m_lineHeight = 16;
    int m_ascent = 12;
    int m_gutterCharWidth = 7;
    std::array<QFont, kFontStyleCombinations> m_fonts;
    std::array<QRawFont, kFaceCombinations> m_rawFonts;
    std::array<std::array<quint32, 128>, kFaceCombinations> m_asciiGlyphs{};
    // Characters beyond ASCII are looked up when first drawn.
    mutable std::array<std::unordered_map<char32_t, quint32>, kFaceCombinations> m_otherGlyphs;
    QRawFont m_gutterRawFont;
    std::array<quint32, 10> m_gutterDigits{};
};
