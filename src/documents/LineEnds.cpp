// Counting line ends sixteen bytes at a time.
#include "documents/LineEnds.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::uint64_t CountLineBreaks(const char* data, std::size_t size, bool& crBefore)
{
    if (size == 0) {
        return 0;
    }
    // Every CR counts, and every LF that no CR comes right before.
    std::uint64_t breaks = data[0] == kCR || (data[0] == kLF && !crBefore) ? 1 : 0;
    std::size_t i = 1;
#if defined(__SSE2__)
    // Each hit adds one to its byte of the tally (a match compares as -1, subtracted); a
    // byte is a CR or an LF, never both, so it gains at most one a step, and the tally is
    // summed before any byte can pass 255. No population count: baseline x86-64 has no
    // instruction for it and would call the library.
    const __m128i cr = _mm_set1_epi8(kCR);
    const __m128i lf = _mm_set1_epi8(kLF);
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= size) {
        __m128i tally = zero;
        for (int steps = 0; steps < 255 && i + 16 <= size; ++steps, i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i - 1));
            tally = _mm_sub_epi8(tally, _mm_cmpeq_epi8(block, cr));
            tally = _mm_sub_epi8(tally, _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(block, lf)));
        }
        const __m128i sums = _mm_sad_epu8(tally, zero);
        breaks += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
                  static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < size; ++i) {
        breaks += data[i] == kCR || (data[i] == kLF && data[i - 1] != kCR) ? 1 : 0;
    }
    crBefore = data[size - 1] == kCR;
    return breaks;
}
