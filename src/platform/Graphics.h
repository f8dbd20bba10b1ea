// Colour values and font styles as the core passes them to whoever draws.
#pragma once

#include "platform/EnumSet.h"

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
