// A large, uninitialised byte buffer taken straight from the system.
#pragma once

#include "platform/MemoryMapping.h"

#include <cstddef>
#include <string_view>
#include <utility>

class TByteBuffer {
public:
    TByteBuffer() = default;
    explicit TByteBuffer(std::size_t size) : m_mapping(size), m_size(size) {}
    // Adopts the first size bytes of a block without copying them.
    TByteBuffer(TMemoryMapping mapping, std::size_t size) : m_mapping(std::move(mapping)), m_size(size) {}
    // A moved-from buffer is empty.
    TByteBuffer(TByteBuffer&& other) noexcept
        : m_mapping(std::move(other.m_mapping)), m_size(std::exchange(other.m_size, 0))
    {
    }
    TByteBuffer& operator=(TByteBuffer&& other) noexcept
    {
        m_mapping = std::move(other.m_mapping);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    char* Data() { return m_mapping.Data(); }
    const char* Data() const { return m_mapping.Data(); }
    std::size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    std::string_view View() const { return m_size == 0 ? std::string_view() : std::string_view(Data(), m_size); }
    // Drops the bytes beyond newSize and gives their memory back (only ever shrinks).
    void Shrink(std::size_t newSize);

private:
    TMemoryMapping m_mapping;
    std::size_t m_size = 0;
};
