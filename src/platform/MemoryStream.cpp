// A stream held in memory.
#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Bytes live in m_mapping, with m_size as the written length and m_position as the place of the
// next read or write. Write first calls Reserve, which starts at this 64 KiB and then doubles.
// Seek may put m_position beyond m_size; Read then returns 0, and the next non-empty Write fills
// the gap.
constexpr std::size_t kMinCapacity = std::size_t{64} << 10;
// Far beyond any real stream; keeps the doubling below from overflowing.
constexpr std::size_t kMaxCapacity = std::size_t{1} << 46;

} // namespace

TMemoryStream::TMemoryStream(std::string_view bytes)
{
    // Empty input takes no memory. The position stays 0, so reading starts at the first byte.
    if (!bytes.empty()) {
        Reserve(bytes.size());
        std::memcpy(m_mapping.Data(), bytes.data(), bytes.size());
        m_size = bytes.size();
    }
}

void TMemoryStream::Reserve(std::size_t capacity)
{
    const std::size_t current = m_mapping.Capacity();
    if (capacity <= current) {
        return;
    }
    if (capacity > kMaxCapacity) {
        throw std::bad_alloc();
    }
    // A 64 KiB block that must hold 200 KiB goes through 128 to 256 KiB.
    std::size_t grown = std::max(current * 2, kMinCapacity);
    while (grown < capacity) {
        grown *= 2;
    }
    m_mapping.Resize(grown);
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    // Also keeps the subtraction below from wrapping when the position lies past the end.
    if (m_position >= m_size) {
        return 0;
    }
    const std::size_t n = std::min(count, m_size - m_position);
    std::memcpy(buffer, m_mapping.Data() + m_position, n);
    m_position += n;
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0) {
        return 0;
    }
    // With both parts bounded by 2^46 their sum cannot wrap; Reserve then checks the sum itself.
    if (count > kMaxCapacity || m_position > kMaxCapacity) {
        throw std::bad_alloc();
    }
    Reserve(m_position + count);
    if (m_position > m_size) {
        // A gap left by seeking past the end reads as zeros.
        std::memset(m_mapping.Data() + m_size, 0, m_position - m_size);
    }
    std::memcpy(m_mapping.Data() + m_position, buffer, count);
    m_position += count;
    // Overwriting inside the stream keeps its length: 3 bytes written at position 2 of 10 leave
    // the size at 10.
    m_size = std::max(m_size, m_position);
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent) {
        base = static_cast<std::int64_t>(m_position);
    } else if (origin == TSeekOrigin::soEnd) {
        base = static_cast<std::int64_t>(m_size);
    }
    // A target before the start becomes 0. One past the end is accepted and takes no memory until
    // something is written.
    m_position = static_cast<std::size_t>(std::max<std::int64_t>(0, base + offset));
    return static_cast<std::int64_t>(m_position);
}

void TMemoryStream::Clear()
{
    // Assigning an empty mapping gives the memory back, where resetting the size alone would keep
    // the block.
    m_mapping = TMemoryMapping();
    m_size = 0;
    m_position = 0;
}
