// Lines split off a stream chunk by chunk.
#include "documents/LineReader.h"

#include "documents/LineEnds.h"
#include "platform/Stream.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The first CR or LF in [p, end), or end.
const char* FindBreak(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(kCR);
    const __m128i lf = _mm_set1_epi8(kLF);
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        if (mask != 0) {
            return p + __builtin_ctz(mask);
        }
    }
#endif
    while (p < end && *p != kCR && *p != kLF) {
        ++p;
    }
    return p;
}

// The last CR or LF in [begin, end), or nullptr.
const char* FindLastBreak(const char* begin, const char* end)
{
    while (end > begin) {
        --end;
        if (*end == kCR || *end == kLF) {
            return end;
        }
    }
    return nullptr;
}

// A buffer for capacity bytes of text, the NUL after the last line, and zeroed padding.
std::unique_ptr<char[]> NewBuffer(std::size_t capacity)
{
    std::unique_ptr<char[]> buffer(new char[capacity + 1 + TLineReader::kReadablePadding]);
    std::memset(buffer.get() + capacity, 0, 1 + TLineReader::kReadablePadding);
    return buffer;
}

} // namespace

TLineReader::TLineReader(TStream& stream, std::size_t chunkSize, int maxLines)
    : m_stream(stream),
      m_left(stream.Size()),
      m_capacity(std::max<std::size_t>(chunkSize, 1)),
      m_buffer(NewBuffer(m_capacity)),
      m_linesLeft(std::max(maxLines, 1))
{
    m_stream.SetPosition(0);
}

bool TLineReader::Refill()
{
    if (m_left <= 0) {
        return false;
    }
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_scanned -= m_begin;
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_capacity) {
        // One line fills the buffer: it has to be whole to be handed out.
        const std::size_t capacity = m_capacity * 2;
        std::unique_ptr<char[]> grown = NewBuffer(capacity);
        std::memcpy(grown.get(), m_buffer.get(), m_end);
        m_buffer = std::move(grown);
        m_capacity = capacity;
    }
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(m_capacity - m_end), m_left));
    const std::size_t got = m_stream.Read(m_buffer.get() + m_end, want);
    if (got == 0) {
        m_left = 0; // the stream has shrunk since its size was taken: keep what was read
        return false;
    }
    m_end += got;
    m_left -= static_cast<std::int64_t>(got);
    m_readAny = true;
    return true;
}

bool TLineReader::Next(std::string_view& line)
{
    if (m_done) {
        return false;
    }
    for (;;) {
        const char* const text = m_buffer.get();
        const char* found = m_linesLeft > 1 ? FindBreak(text + m_scanned, text + m_end) : text + m_end;
        if (found == text + m_end) {
            m_scanned = m_end;
            if (Refill()) {
                continue;
            }
            // The last line: what is left, empty after a final break. No text, no lines.
            m_done = true;
            if (!m_readAny) {
                return false;
            }
            m_buffer[m_end] = '\0';
            line = {m_buffer.get() + m_begin, m_end - m_begin};
            return true;
        }
        auto pos = static_cast<std::size_t>(found - text);
        if (m_buffer[pos] == kCR && pos + 1 == m_end) {
            // Whether an LF pairs with this CR is in the next chunk.
            m_scanned = pos;
            if (Refill()) {
                continue;
            }
            pos = m_scanned; // the text may have moved even though nothing came
        }
        std::size_t next = pos + 1;
        if (m_buffer[pos] == kCR && next < m_end && m_buffer[next] == kLF) {
            ++next;
        }
        m_buffer[pos] = '\0';
        line = {m_buffer.get() + m_begin, pos - m_begin};
        m_begin = next;
        m_scanned = next;
        --m_linesLeft;
        return true;
    }
}

bool TLineReader::NextBlock(std::string_view& block)
{
    if (m_done) {
        return false;
    }
    for (;;) {
        const char* const text = m_buffer.get();
        const char* const from = text + std::max(m_begin, m_scanned);
        const char* last = FindLastBreak(from, text + m_end);
        if (last != nullptr && *last == kCR && last + 1 == text + m_end && m_left > 0) {
            // Whether an LF pairs with this CR is in the next chunk: end the block at a break before it.
            last = FindLastBreak(from, last);
            if (last == nullptr) {
                m_scanned = m_end - 1;
                if (Refill()) {
                    continue;
                }
                last = m_buffer.get() + m_scanned; // nothing came: the CR stands alone
            }
        }
        if (last == nullptr) {
            m_scanned = m_end;
            if (Refill()) {
                continue;
            }
            // The last line: what is left, empty after a final break. No text, no lines.
            m_done = true;
            if (!m_readAny) {
                return false;
            }
            m_buffer[m_end] = '\0';
            block = {m_buffer.get() + m_begin, m_end - m_begin};
            return true;
        }
        auto pos = static_cast<std::size_t>(last - m_buffer.get());
        const std::size_t next = pos + 1;
        if (m_buffer[pos] == kLF && pos > m_begin && m_buffer[pos - 1] == kCR) {
            --pos; // the last break is a CR LF pair
        }
        m_buffer[pos] = '\0';
        block = {m_buffer.get() + m_begin, pos - m_begin};
        m_begin = next;
        m_scanned = next;
        return true;
    }
}

int TLineReader::CountLines(TStream& stream, std::size_t chunkSize, int maxLines)
{
    std::int64_t left = stream.Size();
    stream.SetPosition(0);
    const std::size_t size = std::max<std::size_t>(chunkSize, 1);
    const std::unique_ptr<char[]> buffer(new char[size]);
    std::uint64_t breaks = 0;
    bool crBefore = false; // the byte before the chunk is a CR
    bool readAny = false;
    while (left > 0) {
        const std::size_t got =
            stream.Read(buffer.get(), static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(size))));
        if (got == 0) {
            break;
        }
        readAny = true;
        left -= static_cast<std::int64_t>(got);
        breaks += CountLineBreaks(buffer.get(), got, crBefore);
    }
    if (!readAny) {
        return 0;
    }
    return static_cast<int>(std::min<std::uint64_t>(breaks + 1, static_cast<std::uint64_t>(std::max(maxLines, 1))));
}
