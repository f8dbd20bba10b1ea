// A stream held in memory.
#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t kMinCapacity = std::size_t{64} << 10;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Far beyond any real stream; keeps the doubling below from overflowing.
constexpr std::size_t kMaxCapacity = std::size_t{1} << 46;

} // namespace

TMemoryStream::TMemoryStream(std::string_view bytes)
{
    if (!bytes.empty()) {
        Reserve(bytes.size());
        std::memcpy(m_data, bytes.data(), bytes.size());
        m_size = bytes.size();
    }
}

TMemoryStream::~TMemoryStream()
{
    if (m_data != nullptr) {
        ::munmap(m_data, m_capacity);
    }
}

void TMemoryStream::Reserve(std::size_t capacity)
{
    if (capacity <= m_capacity) {
        return;
    }
    if (capacity > kMaxCapacity) {
        throw std::bad_alloc();
    }
    std::size_t grown = std::max(m_capacity * 2, kMinCapacity);
    while (grown < capacity) {
        grown *= 2;
    }
    // Remapping moves page tables rather than bytes; untouched pages cost nothing.
    void* memory = m_data == nullptr
                       ? ::mmap(nullptr, grown, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                       : ::mremap(m_data, m_capacity, grown, MREMAP_MAYMOVE);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    if (grown >= kHugePage) {
        ::madvise(memory, grown, MADV_HUGEPAGE);
    }
    m_data = static_cast<char*>(memory);
    m_capacity = grown;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    if (m_position >= m_size) {
        return 0;
    }
    const std::size_t n = std::min(count, m_size - m_position);
    std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0) {
        return 0;
    }
    if (count > kMaxCapacity || m_position > kMaxCapacity) {
        throw std::bad_alloc();
    }
    Reserve(m_position + count);
    if (m_position > m_size) {
        // A gap left by seeking past the end reads as zeros.
        std::memset(m_data + m_size, 0, m_position - m_size);
    }
    std::memcpy(m_data + m_position, buffer, count);
    m_position += count;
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
    m_position = static_cast<std::size_t>(std::max<std::int64_t>(0, base + offset));
    return static_cast<std::int64_t>(m_position);
}

std::string TMemoryStream::TakeData()
{
    std::string out(Data());
    Clear();
    return out;
}

void TMemoryStream::Clear()
{
    if (m_data != nullptr) {
        ::munmap(m_data, m_capacity);
    }
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
    m_position = 0;
}
