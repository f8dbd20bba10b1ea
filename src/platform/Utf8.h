// UTF-8 encoding and validating decoding, the one place the project turns code points into bytes and back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
// The longest encoding of one code point.
inline constexpr std::size_t kMaxLength = 4;

// Writes the encoding of cp (at most U+10FFFF) at out, which has room for
// kMaxLength bytes; returns the end of what it wrote.
inline char* Encode(char32_t cp, char* out)
{
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Appends the encoding of cp; a surrogate or a value past U+10FFFF becomes U+FFFD.
inline void Append(std::string& out, char32_t cp)
{
    // Byte by byte: converters call this once a character, and a copy through a buffer costs
    // more than the encoding.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp <= 0x10FFFF) {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        Append(out, kReplacement);
    }
}

// One sequence read from a text; a length of 0 when the bytes there are no valid UTF-8.
struct TSequence {
    std::size_t length = 0;
    char32_t codePoint = 0;
};

// The sequence that starts at byte `at` (at < text.size()). Overlong forms, encoded
// surrogates, values past U+10FFFF and sequences cut off by the text's end are invalid.
TSequence Decode(std::string_view text, std::size_t at);

// False at the first invalid sequence; sets multiByte when a sequence longer than a byte is seen.
bool Valid(std::string_view text, bool& multiByte);

// Whether the text begins with UTF-8's byte-order mark, EF BB BF.
inline bool StartsWithBom(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF"; }

inline bool IsValid(std::string_view text)
{
    bool multiByte = false;
    return Valid(text, multiByte);
}

// The code point at byte `at`, moving `at` past it; an invalid byte reads as U+FFFD and
// moves one byte on.
inline char32_t Next(std::string_view text, std::size_t& at)
{
    const TSequence sequence = Decode(text, at);
    if (sequence.length == 0) {
        ++at;
        return kReplacement;
    }
    at += sequence.length;
    return sequence.codePoint;
}

// The number of characters in valid UTF-8 text: the bytes that are no continuation
// byte, sixteen at a time (a selection of a whole large file is counted this way).
std::size_t Length(std::string_view text);

} // namespace Utf8
