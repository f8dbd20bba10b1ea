// Colour values and font styles as the core passes them to whoever draws.
#pragma once

#include "platform/EnumSet.h"

#include <cstddef>
#include <cstdint>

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

using TFontStyles = TEnumSet<TFontStyle, std::uint8_t>;

// Style sets used as table indexes: every combination of the four styles, and the
// bold/italic part that picks a font face (underline and strike-out are drawn as lines).
inline constexpr std::uint8_t kFontStyleMask =
    TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline, TFontStyle::fsStrikeOut}.Bits();
inline constexpr std::size_t kFontStyleCombinations = std::size_t{kFontStyleMask} + 1;
inline constexpr std::uint8_t kFaceStyleMask = TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic}.Bits();
inline constexpr std::size_t kFaceCombinations = std::size_t{kFaceStyleMask} + 1;
// A mask indexes a table only when its bits are contiguous from bit 0.
static_assert((kFontStyleCombinations & kFontStyleMask) == 0, "the font styles are the lowest bits");
static_assert((kFaceCombinations & kFaceStyleMask) == 0, "bold and italic are the two lowest style bits");
