// A large, uninitialised byte buffer taken straight from the system, advised to use huge pages.
#pragma once

#include <cstddef>

// Filling a fresh 100 MB buffer costs more in page faults than in copying; huge
// pages cut the faults by a factor of 512 where the system allows them.
class TByteBuffer {
public:
    TByteBuffer() = default;
    explicit TByteBuffer(std::size_t size);
    ~TByteBuffer();
    TByteBuffer(TByteBuffer&& other) noexcept;
    TByteBuffer& operator=(TByteBuffer&& other) noexcept;
    TByteBuffer(const TByteBuffer&) = delete;
    TByteBuffer& operator=(const TByteBuffer&) = delete;

    char* Data() { return m_data; }
    const char* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    // Gives back the tail beyond newSize (only ever shrinks).
    void Shrink(std::size_t newSize);

private:
    void Release();

    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapped = 0;
};
