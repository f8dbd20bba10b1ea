// The start offsets of a document's lines, four bytes each.
#pragma once

#include "platform/MemoryMapping.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// An append-only, ascending list of 64-bit offsets kept as their low 32 bits, with
// the few places where the high part steps up listed apart: texts below 4 GB pay
// four bytes per line and nothing else. Grows without copying.
class TLineStarts {
public:
    TLineStarts() = default;
    // A moved-from list is empty.
    TLineStarts(TLineStarts&& other) noexcept
        : m_low(std::move(other.m_low)), m_count(std::exchange(other.m_count, 0)), m_steps(std::move(other.m_steps))
    {
    }
    TLineStarts& operator=(TLineStarts&& other) noexcept
    {
        m_low = std::move(other.m_low);
        m_count = std::exchange(other.m_count, 0);
        m_steps = std::move(other.m_steps);
        return *this;
    }

    std::size_t Size() const { return m_count; }

    std::uint64_t operator[](std::size_t i) const
    {
        return (static_cast<std::uint64_t>(HighPart(i)) << 32) | Low()[i];
    }

    // offset must not be below the last one appended.
    void Append(std::uint64_t offset);

    // The index of the last entry not above offset; offset must not be below the first entry.
    std::size_t LastNotAbove(std::uint64_t offset) const;

private:
    const std::uint32_t* Low() const { return reinterpret_cast<const std::uint32_t*>(m_low.Data()); }
    // How many times the offsets have crossed a multiple of 4 GB up to entry i.
    std::uint32_t HighPart(std::size_t i) const;

    TMemoryMapping m_low; // capacity in bytes; untouched pages cost nothing
    std::size_t m_count = 0;
    std::vector<std::size_t> m_steps; // entry k: the first index at or above (k + 1) * 4 GB
};
