// The prefilter's choice of key bytes and its scanning loops.
#include "search/MatchPrefilter.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUELLORA_AVX2_DISPATCH 1
#endif

namespace {

// Rough commonness of a byte in program text, only for picking rare key bytes: a
// common key leaves many windows that need the full comparison.
int Commonness(std::uint8_t c)
{
    constexpr std::string_view kLetters = "etaoinsrhldcumfpgwybvkxjqz"; // most common first
    constexpr std::string_view kPunctuation = ";:=(),.'_";
    if (c == ' ') {
        return 200;
    }
    if (c == '\0' || c == '\n' || c == '\t') {
        return 30; // what is left of line breaks, and indentation
    }
    if (c >= 'a' && c <= 'z') {
        return 60 - 2 * static_cast<int>(kLetters.find(static_cast<char>(c)));
    }
    if (c >= 'A' && c <= 'Z') {
        return 12 - static_cast<int>(kLetters.find(static_cast<char>(c - 'A' + 'a'))) / 3;
    }
    if (c >= '0' && c <= '9') {
        return 8;
    }
    if (kPunctuation.find(static_cast<char>(c)) != std::string_view::npos) {
        return 15;
    }
    return c < 0x80 ? 3 : 1;
}

#if defined(QUELLORA_AVX2_DISPATCH)
// Where either of two bytes stands among the 32 at `at`, as a bit mask.
__attribute__((target("avx2"))) inline std::uint32_t EitherMask32(const std::uint8_t* at, __m256i byte, __m256i other)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, byte), _mm256_cmpeq_epi8(v, other))));
}
#endif

} // namespace

#if defined(__SSE2__)
// The two keys compared at sixteen consecutive window starts.
class TMatchPrefilter::TKeyProbe {
public:
    explicit TKeyProbe(const std::array<TKey, 2>& keys)
        : m_offset0(keys[0].Offset), m_offset1(keys[1].Offset), m_byte0(Splat(keys[0].Byte)),
          m_other0(Splat(keys[0].Other)), m_byte1(Splat(keys[1].Byte)), m_other1(Splat(keys[1].Other))
    {
    }

    // Bit j is set when both keys agree with the window that starts at at + j.
    unsigned Mask(const std::uint8_t* at) const
    {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + m_offset0));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + m_offset1));
        const __m128i first = _mm_or_si128(_mm_cmpeq_epi8(a, m_byte0), _mm_cmpeq_epi8(a, m_other0));
        const __m128i second = _mm_or_si128(_mm_cmpeq_epi8(b, m_byte1), _mm_cmpeq_epi8(b, m_other1));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(first, second)));
    }

    // The same for the 64 windows that start at at + j, j < 64.
    std::uint64_t Mask64(const std::uint8_t* at) const
    {
        return std::uint64_t{Mask(at)} | std::uint64_t{Mask(at + 16)} << 16 | std::uint64_t{Mask(at + 32)} << 32 |
               std::uint64_t{Mask(at + 48)} << 48;
    }

private:
    static __m128i Splat(std::uint8_t byte) { return _mm_set1_epi8(static_cast<char>(byte)); }

    std::size_t m_offset0;
    std::size_t m_offset1;
    __m128i m_byte0;
    __m128i m_other0;
    __m128i m_byte1;
    __m128i m_other1;
};
#endif

void TMatchPrefilter::Prepare(const std::array<std::uint8_t, 256>& fold, std::string_view foldedPattern)
{
    m_fold = fold;
    m_pattern.assign(foldedPattern);
    m_identity = true;
    std::array<int, 256> rawCount{};
    std::array<int, 256> cost{};
    std::array<std::array<std::uint8_t, 2>, 256> raw{};
    for (int c = 0; c < 256; ++c) {
        const std::uint8_t folded = fold[static_cast<std::size_t>(c)];
        m_identity = m_identity && folded == c;
        if (rawCount[folded] < 2) {
            raw[folded][static_cast<std::size_t>(rawCount[folded])] = static_cast<std::uint8_t>(c);
        }
        ++rawCount[folded];
        cost[folded] += Commonness(static_cast<std::uint8_t>(c));
    }

    // The two rarest positions whose byte at most two raw bytes fold to; the
    // vector comparison tests two bytes per key.
    std::size_t best[2] = {std::string_view::npos, std::string_view::npos};
    for (std::size_t i = 0; i < m_pattern.size(); ++i) {
        const auto folded = static_cast<std::uint8_t>(m_pattern[i]);
        if (rawCount[folded] > 2) {
            continue;
        }
        auto rarer = [&](std::size_t than) {
            return than == std::string_view::npos ||
                   cost[folded] < cost[static_cast<std::uint8_t>(m_pattern[than])];
        };
        if (rarer(best[0])) {
            best[1] = best[0];
            best[0] = i;
        } else if (rarer(best[1])) {
            best[1] = i;
        }
    }
    m_vector = best[0] != std::string_view::npos;
    if (!m_vector) {
        return;
    }
    if (best[1] == std::string_view::npos) {
        best[1] = best[0]; // one usable position: both keys test it
    }
    for (std::size_t k = 0; k < 2; ++k) {
        const auto folded = static_cast<std::uint8_t>(m_pattern[best[k]]);
        // A byte nothing folds to (a pattern not passed through the table) can
        // never agree; keying on itself keeps the scan correct.
        const std::uint8_t byte = rawCount[folded] > 0 ? raw[folded][0] : folded;
        const std::uint8_t other = rawCount[folded] > 1 ? raw[folded][1] : byte;
        m_keys[k] = TKey{best[k], byte, other};
    }
}

bool TMatchPrefilter::WindowMatches(const std::uint8_t* at) const
{
    if (m_identity) {
        return std::memcmp(at, m_pattern.data(), m_pattern.size()) == 0;
    }
    for (std::size_t k = 0; k < m_pattern.size(); ++k) {
        if (m_fold[at[k]] != static_cast<std::uint8_t>(m_pattern[k])) {
            return false;
        }
    }
    return true;
}

#if defined(QUELLORA_AVX2_DISPATCH)
// The 64-window steps of First in 32-byte registers, on processors that have them:
// the same keys, half the instructions. Returns the first window that matches, or
// npos with i advanced past every full step.
__attribute__((target("avx2"))) std::size_t TMatchPrefilter::FirstAvx2(const std::uint8_t* data, std::size_t stop,
                                                                        std::size_t& i) const
{
    const __m256i byte0 = _mm256_set1_epi8(static_cast<char>(m_keys[0].Byte));
    const __m256i other0 = _mm256_set1_epi8(static_cast<char>(m_keys[0].Other));
    const __m256i byte1 = _mm256_set1_epi8(static_cast<char>(m_keys[1].Byte));
    const __m256i other1 = _mm256_set1_epi8(static_cast<char>(m_keys[1].Other));
    const std::size_t offset0 = m_keys[0].Offset;
    const std::size_t offset1 = m_keys[1].Offset;
    for (; i + 64 <= stop; i += 64) {
        const std::uint8_t* at = data + i;
        const std::uint64_t low = EitherMask32(at + offset0, byte0, other0) & EitherMask32(at + offset1, byte1, other1);
        const std::uint64_t high =
            EitherMask32(at + 32 + offset0, byte0, other0) & EitherMask32(at + 32 + offset1, byte1, other1);
        for (std::uint64_t mask = low | high << 32; mask != 0; mask &= mask - 1) {
            const std::size_t found = i + static_cast<std::size_t>(__builtin_ctzll(mask));
            if (WindowMatches(data + found)) {
                return found;
            }
        }
    }
    return npos;
}
#endif

std::size_t TMatchPrefilter::First(std::string_view text) const
{
    const std::size_t m = m_pattern.size();
    if (m == 0 || text.size() < m) {
        return npos;
    }
    const auto* const data = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t stop = text.size() - m + 1; // windows start below this
    std::size_t i = 0;
#if defined(QUELLORA_AVX2_DISPATCH)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (m_vector && avx2) {
        if (const std::size_t found = FirstAvx2(data, stop, i); found != npos) {
            return found;
        }
    }
#endif
#if defined(__SSE2__)
    if (m_vector) {
        const TKeyProbe probe(m_keys);
        // A key lies at most m - 1 bytes into its window, so the loads for starts
        // below stop end at or before the end of the text.
        for (; i + 64 <= stop; i += 64) {
            for (std::uint64_t mask = probe.Mask64(data + i); mask != 0; mask &= mask - 1) {
                const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(mask));
                if (WindowMatches(data + at)) {
                    return at;
                }
            }
        }
        for (; i + 16 <= stop; i += 16) {
            for (unsigned mask = probe.Mask(data + i); mask != 0; mask &= mask - 1) {
                const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
                if (WindowMatches(data + at)) {
                    return at;
                }
            }
        }
    }
#endif
    for (; i < stop; ++i) {
        if (WindowMatches(data + i)) {
            return i;
        }
    }
    return npos;
}

std::size_t TMatchPrefilter::Last(std::string_view text) const
{
    const std::size_t m = m_pattern.size();
    if (m == 0 || text.size() < m) {
        return npos;
    }
    const auto* const data = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t stop = text.size() - m + 1; // windows still to look at start below this
#if defined(__SSE2__)
    if (m_vector) {
        const TKeyProbe probe(m_keys);
        for (; stop >= 64; stop -= 64) {
            const std::size_t i = stop - 64;
            std::uint64_t mask = probe.Mask64(data + i);
            while (mask != 0) {
                const int bit = 63 - __builtin_clzll(mask);
                const std::size_t at = i + static_cast<std::size_t>(bit);
                if (WindowMatches(data + at)) {
                    return at;
                }
                mask &= ~(std::uint64_t{1} << bit);
            }
        }
        for (; stop >= 16; stop -= 16) {
            const std::size_t i = stop - 16;
            unsigned mask = probe.Mask(data + i);
            while (mask != 0) {
                const int bit = 31 - __builtin_clz(mask);
                const std::size_t at = i + static_cast<std::size_t>(bit);
                if (WindowMatches(data + at)) {
                    return at;
                }
                mask &= ~(1u << bit);
            }
        }
    }
#endif
    while (stop > 0) {
        --stop;
        if (WindowMatches(data + stop)) {
            return stop;
        }
    }
    return npos;
}
