// Line splitting and the per-line state of a document.
#include "documents/LineList.h"

#include "platform/Stream.h"

#include <cstring>

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

// Finds the next CR or LF from pos, remembering where each byte was last found so
// that a file without one of them is searched for it only once.
class TBreakFinder {
public:
    TBreakFinder(const char* data, std::size_t size)
        : m_data(data), m_size(size), m_nextCR(Find(kCR, 0)), m_nextLF(Find(kLF, 0))
    {
    }

    std::size_t Next(std::size_t pos)
    {
        if (m_nextCR < pos) {
            m_nextCR = Find(kCR, pos);
        }
        if (m_nextLF < pos) {
            m_nextLF = Find(kLF, pos);
        }
        return m_nextCR < m_nextLF ? m_nextCR : m_nextLF;
    }

private:
    std::size_t Find(char c, std::size_t pos) const
    {
        const void* hit = std::memchr(m_data + pos, c, m_size - pos);
        return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - m_data) : m_size;
    }

    const char* m_data;
    std::size_t m_size;
    std::size_t m_nextCR;
    std::size_t m_nextLF;
};

// Walks the lines of data; calls onLine(start, end, breakEnd) for each line.
template <typename OnLine>
void ForEachLine(const char* data, std::size_t size, OnLine onLine)
{
    TBreakFinder finder(data, size);
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t end = finder.Next(pos);
        std::size_t next = end;
        if (next < size && data[next] == kCR) {
            ++next;
        }
        if (next < size && data[next] == kLF) {
            ++next;
        }
        onLine(pos, end, next);
        pos = next;
    }
}

} // namespace

std::string_view TLineList::Line(int i) const
{
    const auto index = static_cast<std::size_t>(i);
    const std::uint64_t start = m_starts[index];
    const std::uint64_t next = m_starts[index + 1];
    // A CR LF break keeps its LF after the NUL; every other break is one byte.
    const std::uint64_t breakLength = (next - start >= 2 && m_buffer[next - 1] == kLF) ? 2 : 1;
    return {m_buffer.data() + start, static_cast<std::size_t>(next - start - breakLength)};
}

void TLineList::Clear()
{
    m_buffer = std::string();
    m_starts = {};
    m_states = {};
}

void TLineList::LoadFromBytes(std::string bytes)
{
    Clear();
    const std::size_t size = bytes.size();
    if (size == 0) {
        return;
    }
    m_buffer = std::move(bytes);
    m_buffer.push_back('\0');
    char* data = m_buffer.data();

    std::size_t count = 0;
    ForEachLine(data, size, [&count](std::size_t, std::size_t, std::size_t) { ++count; });
    const bool trailingBreak = data[size - 1] == kCR || data[size - 1] == kLF;
    count += trailingBreak ? 1 : 0;

    m_starts.reserve(count + 1);
    ForEachLine(data, size, [this, data](std::size_t start, std::size_t end, std::size_t) {
        m_starts.push_back(start);
        data[end] = '\0';
    });
    if (trailingBreak) {
        m_starts.push_back(size);
    }
    m_starts.push_back(size + 1);
    m_states.assign(count, kNotScanned);
}

void TLineList::LoadFromStream(TStream& stream)
{
    stream.SetPosition(0);
    const std::int64_t size = stream.Size();
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    const std::size_t got = stream.Read(bytes.data(), bytes.size());
    bytes.resize(got);
    LoadFromBytes(std::move(bytes));
}
