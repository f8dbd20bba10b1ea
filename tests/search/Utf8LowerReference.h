// An independent check of case-insensitive search in UTF-8 text: lower-casing as
// the C library knows it, shared by the tests and the search fuzz target.
#pragma once

#include <cstdint>
#include <cwctype>
#include <string>
#include <string_view>

// Lower-cases where the small letter is as long as the capital: ASCII, and two-byte
// characters whose small letter is a two-byte character too. Needs a UTF-8
// character-type locale (C.UTF-8).
inline std::string LowerUtf8Reference(std::string_view text)
{
    std::string lower(text);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(lower[i]);
        if (c < 0x80) {
            lower[i] = static_cast<char>(std::towlower(c));
        } else if (c >= 0xC2 && c <= 0xDF && i + 1 < lower.size() && (lower[i + 1] & 0xC0) == 0x80) {
            const wint_t small = std::towlower(static_cast<wint_t>(((c & 0x1F) << 6) | (lower[i + 1] & 0x3F)));
            if (small >= 0x80 && small < 0x800) {
                lower[i] = static_cast<char>(0xC0 | (small >> 6));
                lower[i + 1] = static_cast<char>(0x80 | (small & 0x3F));
            }
            ++i;
        }
    }
    return lower;
}
