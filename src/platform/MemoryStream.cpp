// A stream held in memory.
#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstring>

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    if (m_position >= m_data.size()) {
        return 0;
    }
    const std::size_t n = std::min(count, m_data.size() - m_position);
    std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0) {
        return 0;
    }
    if (m_position > m_data.size()) {
        m_data.resize(m_position, '\0');
    }
    const std::size_t overlap = std::min(count, m_data.size() - m_position);
    m_data.replace(m_position, overlap, static_cast<const char*>(buffer), count);
    m_position += count;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent) {
        base = static_cast<std::int64_t>(m_position);
    } else if (origin == TSeekOrigin::soEnd) {
        base = static_cast<std::int64_t>(m_data.size());
    }
    m_position = static_cast<std::size_t>(std::max<std::int64_t>(0, base + offset));
    return static_cast<std::int64_t>(m_position);
}

std::string TMemoryStream::TakeData()
{
    std::string out = std::move(m_data);
    Clear();
    return out;
}

void TMemoryStream::Clear()
{
    m_data.clear();
    m_position = 0;
}
