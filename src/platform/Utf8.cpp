// Validating UTF-8 decoding, and counting characters.
#include "platform/Utf8.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Utf8 {

std::size_t Length(std::string_view text)
{
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // A continuation byte 10xxxxxx is -128 to -65 as a signed byte; every other byte adds one
    // to its byte of the tally (a match compares as -1, subtracted), summed before a byte of
    // it could pass 255.
    const __m128i lastContinuation = _mm_set1_epi8(-65);
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= size) {
        __m128i tally = zero;
        for (int steps = 0; steps < 255 && i + 16 <= size; ++steps, i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            tally = _mm_sub_epi8(tally, _mm_cmpgt_epi8(block, lastContinuation));
        }
        const __m128i sums = _mm_sad_epu8(tally, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < size; ++i) {
        count += (static_cast<unsigned char>(data[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

TSequence Decode(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {1, lead};
    }
    std::size_t length = 0;
    char32_t cp = 0;
    // The range of the second byte excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    if (text.size() - at < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (i == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80) {
            return {};
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    return {length, cp};
}

bool Valid(std::string_view text, bool& multiByte)
{
    for (std::size_t i = 0; i < text.size();) {
        // Runs of ASCII, eight bytes at a time, need no decoding.
        while (i + 8 <= text.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
            i += 8;
        }
        if (i == text.size()) {
            break;
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const TSequence s = Decode(text, i);
        if (s.length == 0) {
            return false;
        }
        multiByte = multiByte || s.length > 1;
        i += s.length;
    }
    return true;
}

} // namespace Utf8
