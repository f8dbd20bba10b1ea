// A large byte buffer taken straight from the system.
#include "platform/ByteBuffer.h"

#include <new>
#include <sys/mman.h>
#include <utility>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

} // namespace

TByteBuffer::TByteBuffer(std::size_t size) : m_size(size)
{
    if (size == 0) {
        return;
    }
    m_mapped = size;
    void* memory = ::mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    if (size >= kHugePage) {
        ::madvise(memory, m_mapped, MADV_HUGEPAGE);
    }
    m_data = static_cast<char*>(memory);
}

TByteBuffer::~TByteBuffer() { Release(); }

TByteBuffer::TByteBuffer(TByteBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0))
{
}

TByteBuffer& TByteBuffer::operator=(TByteBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

void TByteBuffer::Shrink(std::size_t newSize)
{
    if (newSize < m_size) {
        m_size = newSize;
    }
}

void TByteBuffer::Release()
{
    if (m_data != nullptr) {
        ::munmap(m_data, m_mapped);
    }
    m_data = nullptr;
    m_size = 0;
    m_mapped = 0;
}
