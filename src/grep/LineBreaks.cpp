// Finding and counting line ends in a long text: CR, LF and CR LF, as the document splits lines.
#include "grep/LineBreaks.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace LineBreaks {

std::size_t Count(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const bool hasCR = n > 0 && std::memchr(p, '\r', n) != nullptr;
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes a step; a CR counts unless the byte after it is an LF, so the
    // LF test is also made one byte further on (hence the 17-byte reach). Each hit
    // adds one to its byte of the tally (a match compares as -1, subtracted), and the
    // bytes are summed before any of them can pass 255. Neither step needs the
    // population count, which the baseline x86-64 has no instruction for.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    while (i + 17 <= n) {
        __m128i tally = zero;
        for (int steps = 0; steps < 255 && i + 17 <= n; ++steps, i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            tally = _mm_sub_epi8(tally, _mm_cmpeq_epi8(block, lf));
            if (hasCR) {
                const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
                tally = _mm_sub_epi8(tally, _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(block, cr)));
            }
        }
        const __m128i sums = _mm_sad_epu8(tally, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '\n' || (p[i] == '\r' && (i + 1 == n || p[i + 1] != '\n'))) {
            ++count;
        }
    }
    return count;
}

std::size_t LineStart(std::string_view text, std::size_t at)
{
    const void* lf = ::memrchr(text.data(), '\n', at);
    const std::size_t from = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1 : 0;
    const void* cr = from < at ? ::memrchr(text.data() + from, '\r', at - from) : nullptr;
    return cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) + 1 : from;
}

std::size_t LineEnd(std::string_view text, std::size_t at, bool hasCR)
{
    if (at >= text.size()) {
        return text.size();
    }
    const void* lf = std::memchr(text.data() + at, '\n', text.size() - at);
    const std::size_t end = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
    if (!hasCR || end == at) {
        return end;
    }
    const void* cr = std::memchr(text.data() + at, '\r', end - at);
    return cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) : end;
}

std::size_t Next(std::string_view text, std::size_t at)
{
    if (at < text.size() && text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
        return at + 2;
    }
    return at + 1;
}

std::size_t CompleteLines(std::string_view text)
{
    if (text.empty()) {
        return 0;
    }
    // A CR as the last byte may be the first half of CR LF.
    const std::size_t limit = text.size() - 1;
    const void* lf = ::memrchr(text.data(), '\n', text.size());
    const std::size_t from = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1 : 0;
    const void* cr = from < limit ? ::memrchr(text.data() + from, '\r', limit - from) : nullptr;
    return cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) + 1 : from;
}

} // namespace LineBreaks
