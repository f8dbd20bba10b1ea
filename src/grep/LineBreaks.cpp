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
    // LF mask is also taken one byte further on (hence the 17-byte reach).
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 17 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const auto lfMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        count += static_cast<std::size_t>(__builtin_popcount(lfMask));
        if (hasCR) {
            const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            const auto crMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)));
            const auto lfAfter = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(after, lf)));
            count += static_cast<std::size_t>(__builtin_popcount(crMask & ~lfAfter));
        }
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
