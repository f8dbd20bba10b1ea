// Windows-1252 character tables: lower-casing, letter-or-digit test, and the Unicode code point of each byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Win1252 {

// Lower-cases one byte as the Windows ANSI lower-casing does for code page 1252
// (A–Z, the accented capitals, Š Œ Ž Ÿ); every other byte maps to itself.
std::uint8_t ToLower(std::uint8_t c);

// Lower-cases a buffer in place, byte by byte.
void LowerBuffer(char* data, std::size_t length);

std::string LowerCase(std::string_view text);

// True for bytes that code page 1252 classifies as letters or digits.
bool IsAlphaNumeric(std::uint8_t c);

// The Unicode code point that byte c stands for; the five unassigned bytes map to U+FFFD.
char32_t ToUnicode(std::uint8_t c);

// The byte that stands for code point cp, or -1 when code page 1252 has none.
int FromUnicode(char32_t cp);

// UTF-8 rendering of 8-bit text, for messages and tools.
std::string ToUtf8(std::string_view bytes);

// The bytes of UTF-8 text in code page 1252; nullopt when it is no valid UTF-8 or names a
// character the code page lacks.
std::optional<std::string> FromUtf8(std::string_view text);

} // namespace Win1252
