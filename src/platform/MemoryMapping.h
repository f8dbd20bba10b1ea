// Memory taken straight from the system for buffers that grow to hundreds of megabytes.
#pragma once

#include <cstddef>

// Owns one block of readable and writable memory. Where the system maps anonymous
// memory, growing remaps page tables instead of copying bytes, untouched pages
// cost nothing, and large blocks are advised to use huge pages (filling a fresh
// 100 MB block costs more in page faults than in copying). Elsewhere it falls
// back to the C heap. Raises std::bad_alloc when the system refuses.
class TMemoryMapping {
public:
    TMemoryMapping() = default;
    explicit TMemoryMapping(std::size_t capacity);
    ~TMemoryMapping();
    TMemoryMapping(TMemoryMapping&& other) noexcept;
    TMemoryMapping& operator=(TMemoryMapping&& other) noexcept;
    TMemoryMapping(const TMemoryMapping&) = delete;
    TMemoryMapping& operator=(const TMemoryMapping&) = delete;

    // Null while nothing is held.
    char* Data() const { return m_data; }
    std::size_t Capacity() const { return m_capacity; }

    // Grows or shrinks the block, keeping its first bytes up to the smaller size;
    // the block may move. Bytes beyond the old capacity are unspecified. 0 releases it.
    void Resize(std::size_t capacity);

private:
    void Release() noexcept;

    char* m_data = nullptr;
    std::size_t m_capacity = 0;
};
