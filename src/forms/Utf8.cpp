// UTF-8 validity, encoding and decoding.
#include "forms/Utf8.h"

#include <cstdint>

namespace Utf8 {

// Reads the length from the lead byte, gathers the code point from the continuation bytes and then
// checks its range. Empty text is valid.
bool IsValid(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t cp = 0;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII
        // characters; a stray continuation byte falls through to the rejection.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end is not
        // read past.
        if (n - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto t = static_cast<std::uint8_t>(text[i + k]);
            if ((t & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (t & 0x3Fu);
        }
        // A code point that would fit a shorter form is rejected: E0 80 80 decodes to 0, below the
        // 0x800 where three bytes begin.
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

// Example: U+20AC takes the three-byte branch and becomes E2 82 AC.
void Append(std::string& out, char32_t cp)
{
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        cp = 0xFFFD;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Needs at to be inside the text. Continuation bytes are not verified, only the end of the text is
// respected.
char32_t Next(std::string_view text, std::size_t& at)
{
    const auto c = static_cast<std::uint8_t>(text[at++]);
    if (c < 0x80) {
        return c;
    }
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    char32_t cp = c & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
    for (std::size_t k = 1; k < length && at < text.size(); ++k) {
        cp = (cp << 6) | (static_cast<std::uint8_t>(text[at++]) & 0x3Fu);
    }
    return cp;
}

// Counts the bytes that are not continuation bytes, one per character: C3 A4 counts as 1.
std::size_t Length(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

} // namespace Utf8
