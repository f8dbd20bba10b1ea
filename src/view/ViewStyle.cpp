// Font measuring and colour conversion for the text view.
#include "view/ViewStyle.h"

#include "highlight/Highlighter.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// Courier New is what the view asks for; where it is missing, Liberation Mono
// has the same metrics.
void SubstituteCourierNew()
{
    // The initialiser of a static local runs once, so later fonts skip the lookup in the
    // application-wide substitution table.
    static const bool done = [] {
        if (!QFont::substitutes(QStringLiteral("Courier New")).contains(QStringLiteral("Liberation Mono"))) {
            QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        }
        return true;
    }();
    (void)done;
}

QFont CourierNew(int points)
{
    SubstituteCourierNew();
    QFont font(QStringLiteral("Courier New"), points);
    font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    font.setFixedPitch(true);
    font.setKerning(false);
    return font;
}

QFont Styled(const QFont& base, TFontStyles style)
{
    QFont font(base);
    font.setBold(style.Contains(TFontStyle::fsBold));
    font.setItalic(style.Contains(TFontStyle::fsItalic));
    font.setUnderline(style.Contains(TFontStyle::fsUnderline));
    font.setStrikeOut(style.Contains(TFontStyle::fsStrikeOut));
    return font;
}

} // namespace

QColor ToQColor(TColor color, const QPalette& palette)
{
    if (IsSystemColor(color)) {
        // The low byte picks the system colour; an index not listed here gets the palette's window
        // colour.
        switch (color & 0xFF) {
        case 0x05: return palette.color(QPalette::Base);           // window background
        case 0x08: return palette.color(QPalette::Text);           // window text
        case 0x0C: return palette.color(QPalette::Dark);           // application workspace
        case 0x0D: return palette.color(QPalette::Highlight);
        case 0x0E: return palette.color(QPalette::HighlightedText);
        case 0x0F: return palette.color(QPalette::Button);         // button face
        case 0x12: return palette.color(QPalette::ButtonText);
        default: return palette.color(QPalette::Window);
        }
    }
    // Red sits in the lowest byte: 0x00C08040 becomes red 0x40, green 0x80, blue 0xC0.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// SetFont is called even though m_font is already set, because it also fills the glyph tables and
// the cell metrics.
TViewStyle::TViewStyle() : m_font(CourierNew(kDefaultPointSize)), m_gutterFont(CourierNew(kDefaultPointSize - 2))
{
    BuildGutterGlyphs();
    SetFont(m_font);
}

void TViewStyle::BuildGutterGlyphs()
{
    m_gutterCharWidth = QFontMetrics(m_gutterFont).horizontalAdvance(QLatin1Char('0'));
    m_gutterRawFont = QRawFont::fromFont(m_gutterFont);
    const QString digits = QStringLiteral("0123456789");
    int count = 10;
    // On entry count is the room in the array. If the lookup fails, every digit falls back to
    // glyph 0.
    if (!m_gutterRawFont.glyphIndexesForChars(digits.constData(), 10, m_gutterDigits.data(), &count)) {
        m_gutterDigits.fill(0);
    }
}

void TViewStyle::SetPointSize(int points)
{
    // The floor applies below 8 points: a text size of 7 would give 5, so the gutter stays at 6.
    m_gutterFont.setPointSize(std::max(points - 2, 6));
    BuildGutterGlyphs();
    QFont font(m_font);
    font.setPointSize(points);
    SetFont(font);
}

// The order matters: Remeasure reads the styled fonts that BuildGlyphTables has just made from
// m_font.
void TViewStyle::SetFont(const QFont& font)
{
    m_font = font;
    BuildGlyphTables();
    Remeasure();
}

void TViewStyle::SetExtraLineSpacing(int pixels)
{
    m_extraLineSpacing = pixels;
    Remeasure();
}

void TViewStyle::MeasureFor(const TCustomHighlighter* highlighter)
{
    // Cleared first, so faces used only by the previous highlighter no longer enlarge the cell.
    // The highlighter is not kept, so a later change to its attribute styles takes effect only
    // with another call.
    m_attributeFaces = {};
    if (highlighter != nullptr) {
        for (int i = 0; i < highlighter->AttributeCount(); ++i) {
            m_attributeFaces[highlighter->AttributeAt(i)->Style().Bits() & kFaceStyleMask] = true;
        }
    }
    Remeasure();
}

void TViewStyle::BuildGlyphTables()
{
    // Styled sets all four style flags, so entry 0 is plain even when m_font itself is bold. The
    // raw fonts below are made from these entries, which must therefore be filled first.
    for (std::uint8_t bits = 0; bits < kFontStyleCombinations; ++bits) {
        m_fonts[bits] = Styled(m_font, TFontStyles::FromBits(bits));
    }
    // The glyph of every ASCII character, once per bold/italic combination; control bytes show as blanks.
    QString chars(128, QChar(u' '));
    for (int c = 32; c < 128; ++c) {
        chars[c] = QChar(static_cast<char16_t>(c));
    }
    for (std::uint8_t face = 0; face < kFaceCombinations; ++face) {
        m_rawFonts[face] = QRawFont::fromFont(m_fonts[face]);
        // Glyph indexes belong to one font, so those cached for the old font would draw wrong
        // characters.
        m_otherGlyphs[face].clear();
        int count = 128;
        if (!m_rawFonts[face].glyphIndexesForChars(chars.constData(), 128, m_asciiGlyphs[face].data(), &count)) {
            m_asciiGlyphs[face].fill(0);
        }
    }
}

// ASCII comes straight from the prebuilt table; other characters are looked up once per face and
// then cached, so even this const method can change the object.
quint32 TViewStyle::GlyphOf(TFontStyles style, char32_t c) const
{
    const std::size_t face = style.Bits() & kFaceStyleMask;
    if (c < 128) {
        return m_asciiGlyphs[face][c];
    }
    auto& cache = m_otherGlyphs[face];
    const auto found = cache.find(c);
    if (found != cache.end()) {
        return found->second;
    }
    const QString text = QString::fromUcs4(&c, 1);
    std::array<quint32, 2> glyphs{};
    int count = 2;
    quint32 glyph = 0;
    // A character above U+FFFF is two UTF-16 units, hence the room for two glyphs. The result
    // counts only if the whole character maps to a single glyph.
    if (m_rawFonts[face].glyphIndexesForChars(text.constData(), static_cast<int>(text.size()), glyphs.data(), &count) &&
        count == 1) {
        glyph = glyphs[0];
    }
    // A miss is stored as 0 too, so a character the font lacks is not looked up again.
    cache.emplace(c, glyph);
    return glyph;
}

// Takes the largest height, width and ascent over the faces in use, so one cell size fits them
// all. For faces 15 and 17 pixels high with 2 extra, a row is 19.
void TViewStyle::Remeasure()
{
    std::array<bool, kFaceCombinations> faces = m_attributeFaces;
    // With no highlighter faces, the font's own bold and italic flags choose the one face to
    // measure.
    if (std::find(faces.begin(), faces.end(), true) == faces.end()) {
        TFontStyles own;
        if (m_font.bold()) {
            own.Include(TFontStyle::fsBold);
        }
        if (m_font.italic()) {
            own.Include(TFontStyle::fsItalic);
        }
        faces[own.Bits()] = true;
    }
    int height = 0;
    int width = 0;
    int ascent = 0;
    for (std::uint8_t face = 0; face < kFaceCombinations; ++face) {
        if (!faces[face]) {
            continue;
        }
        const QFontMetrics metrics(m_fonts[face]);
        height = std::max(height, metrics.height());
        width = std::max(width, metrics.horizontalAdvance(QLatin1Char('M')));
        ascent = std::max(ascent, metrics.ascent());
    }
    // Width and row height stay at least 1, even when negative extra spacing exceeds the font's
    // height. The ascent leaves the extra spacing out.
    m_charWidth = std::max(width, 1);
    m_lineHeight = std::max(height + m_extraLineSpacing, 1);
    m_ascent = ascent;
}
