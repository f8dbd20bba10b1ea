// Line splitting and the per-line state of a document.
#include "documents/LineList.h"

#include "documents/LineEnds.h"
#include "platform/Stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Calls onBreakByte(pos) for every CR and LF in data[0, size), in order. Sixteen
// bytes at a time: lines are short, so a call per line would cost more than the scan.
template <typename OnBreakByte>
void ForEachBreakByte(const char* data, std::size_t size, OnBreakByte onBreakByte)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(kCR);
    const __m128i lf = _mm_set1_epi8(kLF);
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        while (mask != 0) {
            onBreakByte(i + static_cast<std::size_t>(__builtin_ctz(mask)));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == kCR || data[i] == kLF) {
            onBreakByte(i);
        }
    }
}

} // namespace

std::string_view TLineList::Line(int i) const
{
    const auto index = static_cast<std::size_t>(i);
    const std::uint64_t start = m_starts[index];
    const std::uint64_t next = m_starts[index + 1];
    // A CR LF break keeps its LF after the NUL; every other break is one byte.
    const std::uint64_t breakLength = (next - start >= 2 && m_buffer.Data()[next - 1] == kLF) ? 2 : 1;
    return {m_buffer.Data() + start, static_cast<std::size_t>(next - start - breakLength)};
}

int TLineList::LineAtOffset(std::size_t offset) const
{
    // The last entry is the end of the text, never the start of a line.
    return static_cast<int>(std::min(m_starts.LastNotAbove(offset), m_starts.Size() - 2));
}

void TLineList::Clear()
{
    m_buffer = TByteBuffer();
    m_starts = {};
    m_states = {};
    m_longestLine = 0;
    m_truncated = false;
}

void TLineList::LoadFromBytes(std::string_view bytes)
{
    if (bytes.empty()) {
        Clear();
        return;
    }
    std::memcpy(BeginLoad(bytes.size()), bytes.data(), bytes.size());
    EndLoad(bytes.size());
}

void TLineList::LoadFromStream(TStream& stream)
{
    Clear();
    stream.SetPosition(0);
    const std::int64_t size = stream.Size();
    if (size <= 0) {
        return;
    }
    char* data = BeginLoad(static_cast<std::size_t>(size));
    // The file may have shrunk since its size was taken: keep what was read.
    EndLoad(stream.Read(data, static_cast<std::size_t>(size)));
}

char* TLineList::BeginLoad(std::size_t size)
{
    Clear();
    m_buffer = TByteBuffer(size + 1);
    m_split = {};
    return m_buffer.Data();
}

void TLineList::SplitLoaded(std::size_t available)
{
    // A CR as the last byte so far may be the first half of a CR LF.
    if (available > 0 && m_buffer.Data()[available - 1] == kCR) {
        --available;
    }
    SplitTo(available);
}

void TLineList::EndLoad(std::size_t total)
{
    if (total == 0) {
        Clear();
        return;
    }
    SplitTo(total);
    if (m_split.capAt < total) {
        total = m_split.capAt;
        m_truncated = true;
    }
    if (total + 1 < m_buffer.Size()) {
        m_buffer.Shrink(total + 1);
    }
    m_buffer.Data()[total] = '\0';
    m_starts.Append(m_split.lineStart); // the last line, empty when the text ends in a break
    m_starts.Append(total + 1);
    m_states.assign(m_starts.Size() - 1, kNotScanned);
    m_longestLine = std::max(m_longestLine, Line(Count() - 1).size());
    m_split = {};
}

// Turns bytes into lines: CR LF, a lone CR and a lone LF each end a line, the
// first byte of each break becomes the line's NUL.
void TLineList::SplitTo(std::size_t to)
{
    if (to <= m_split.scanned || Full()) {
        return;
    }
    char* data = m_buffer.Data();
    const std::size_t from = m_split.scanned;
    TSplitState& split = m_split;
    ForEachBreakByte(data + from, to - from, [&](std::size_t at) {
        const std::size_t pos = from + at;
        if (pos == split.pairedLF || split.capAt != SIZE_MAX) {
            return;
        }
        if (m_starts.Size() + 1 >= static_cast<std::size_t>(m_maxLines)) {
            split.capAt = pos; // this break would start one line too many
            return;
        }
        std::size_t next = pos + 1;
        // `to` is past a CR here unless it is the text's last byte.
        if (data[pos] == kCR && next < to && data[next] == kLF) {
            split.pairedLF = next;
            ++next;
        }
        m_starts.Append(split.lineStart);
        m_longestLine = std::max(m_longestLine, pos - split.lineStart);
        data[pos] = '\0';
        split.lineStart = next;
    });
    split.scanned = to;
}

std::string JoinedLines(const TLineList& lines)
{
    std::string text;
    text.reserve(lines.ByteCount() + static_cast<std::size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i) {
        text += lines.Line(i);
        text += '\n';
    }
    return text;
}
