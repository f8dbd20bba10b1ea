// Colour values and font styles as the core passes them to whoever draws.
#pragma once

#include <cstdint>
#include <initializer_list>

// $00BBGGRR for a literal colour; a high byte of $FF names a system colour.
using TColor = std::uint32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clNavy = 0x00800000;
inline constexpr TColor clGreen = 0x00008000;
inline constexpr TColor clTeal = 0x00808000;
inline constexpr TColor clSilver = 0x00C0C0C0;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clMaroon = 0x00000080;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clGray = 0x00808080;
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clHighlight = 0xFF00000D;
inline constexpr TColor clHighlightText = 0xFF00000E;
inline constexpr TColor clAppWorkSpace = 0xFF00000C;

inline constexpr bool IsSystemColor(TColor color) { return (color >> 24) == 0xFF; }

enum class TFontStyle : std::uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };

// A set of TFontStyle values, one bit each.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles)
    {
        for (TFontStyle style : styles) {
            m_bits |= Bit(style);
        }
    }
    static constexpr TFontStyles FromBits(std::uint8_t bits)
    {
        TFontStyles styles;
        styles.m_bits = static_cast<std::uint8_t>(bits & 0x0F);
        return styles;
    }

    constexpr bool Contains(TFontStyle style) const { return (m_bits & Bit(style)) != 0; }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr std::uint8_t Bits() const { return m_bits; }
    friend constexpr bool operator==(TFontStyles a, TFontStyles b) = default;

private:
    static constexpr std::uint8_t Bit(TFontStyle style) { return static_cast<std::uint8_t>(1u << static_cast<int>(style)); }
    std::uint8_t m_bits = 0;
};
