// Appending to and looking up the compact list of line starts.
#include "documents/LineStarts.h"

#include <algorithm>

std::uint32_t TLineStarts::HighPart(std::size_t i) const
{
    if (m_steps.empty()) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::upper_bound(m_steps.begin(), m_steps.end(), i) - m_steps.begin());
}

void TLineStarts::Append(std::uint64_t offset)
{
    if ((m_count + 1) * sizeof(std::uint32_t) > m_low.Capacity()) {
        // Only the pages written to become resident, so doubling wastes address
        // space, not memory; the system moves the pages instead of copying them.
        m_low.Resize(std::max<std::size_t>(4096, m_low.Capacity() * 2));
    }
    // One step per multiple of 4 GB crossed; a line longer than that crosses several.
    while ((offset >> 32) > m_steps.size()) {
        m_steps.push_back(m_count);
    }
    reinterpret_cast<std::uint32_t*>(m_low.Data())[m_count] = static_cast<std::uint32_t>(offset);
    ++m_count;
}

std::size_t TLineStarts::LastNotAbove(std::uint64_t offset) const
{
    std::size_t low = 0;
    std::size_t high = m_count; // the answer lies in [low, high)
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if ((*this)[middle] <= offset) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}
