// Memory taken straight from the system.
#include "platform/MemoryMapping.h"

#include <new>
#include <utility>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

#if defined(MAP_ANONYMOUS) && defined(MREMAP_MAYMOVE)
// Gives TMemoryMapping one resizable block through a Map and Unmap pair chosen at compile time:
// mmap and mremap where the system headers offer both, otherwise realloc and free. Resize is the
// only caller of Map and Release the only caller of Unmap, so a null pointer and a capacity of 0
// go together.
#define QUELLORA_REMAP 1
#else
#include <cstdlib>
#endif

namespace {

#if QUELLORA_REMAP
constexpr std::size_t kHugePage = std::size_t{2} << 20;

char* Map(char* old, std::size_t oldCapacity, std::size_t capacity)
{
    void* memory = old == nullptr
                       ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                       : ::mremap(old, oldCapacity, capacity, MREMAP_MAYMOVE);
    // These calls signal failure with MAP_FAILED, which is not null. A failed mremap leaves the
    // old block mapped.
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
#if defined(MADV_HUGEPAGE)
    // A smaller block cannot contain a 2 MiB page. The result is ignored because this is only
    // advice.
    if (capacity >= kHugePage) {
        ::madvise(memory, capacity, MADV_HUGEPAGE);
    }
#endif
    return static_cast<char*>(memory);
}

void Unmap(char* data, std::size_t capacity) { ::munmap(data, capacity); }
#else
char* Map(char* old, std::size_t /*oldCapacity*/, std::size_t capacity)
{
    // With a null old pointer this allocates afresh; on failure the old block stays valid and
    // owned.
    void* memory = std::realloc(old, capacity);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<char*>(memory);
}

void Unmap(char* data, std::size_t /*capacity*/) { std::free(data); }
#endif

} // namespace

TMemoryMapping::TMemoryMapping(std::size_t capacity)
{
    Resize(capacity);
}

TMemoryMapping::~TMemoryMapping() { Release(); }

TMemoryMapping::TMemoryMapping(TMemoryMapping&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_capacity(std::exchange(other.m_capacity, 0))
{
}

TMemoryMapping& TMemoryMapping::operator=(TMemoryMapping&& other) noexcept
{
    // Without this test, moving an object onto itself would release the block it is meant to keep.
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

void TMemoryMapping::Resize(std::size_t capacity)
{
    if (capacity == m_capacity) {
        return;
    }
    // Handled apart because mmap refuses a length of 0.
    if (capacity == 0) {
        Release();
        return;
    }
    // If Map throws, neither member has changed and both still describe the old block.
    m_data = Map(m_data, m_capacity, capacity);
    m_capacity = capacity;
}

void TMemoryMapping::Release() noexcept
{
    if (m_data != nullptr) {
        Unmap(m_data, m_capacity);
    }
    m_data = nullptr;
    m_capacity = 0;
}
