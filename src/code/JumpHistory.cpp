// Back and forward through the places of go-to jumps.
#include "code/JumpHistory.h"


// Keeps the visited places in one vector, with m_current marking where the reader stands. Back and
// Forward first call Leave, which overwrites that place with the live caret if the file is the
// same, and then move the index. Record cuts everything after m_current before it appends, so the
// index ends on the last place.
void TJumpHistory::Leave(const TJumpPlace& here)
{
    if (!m_places.empty() && m_places[m_current].path == here.path) {
        m_places[m_current] = here;
    }
}

void TJumpHistory::Record(const TJumpPlace& from, const TJumpPlace& to)
{
    // On an empty list m_current + 1 would point past the end, so nothing is cut.
    if (!m_places.empty()) {
        m_places.erase(m_places.begin() + static_cast<std::ptrdiff_t>(m_current) + 1, m_places.end());
    }
    // A jump from another file than the last place (the reader went there by hand) keeps
    // the last place and adds where the jump started.
    if (m_places.empty() || m_places[m_current].path != from.path) {
        m_places.push_back(from);
    } else {
        m_places[m_current] = from;
    }
    if (m_places.back() != to) {
        m_places.push_back(to);
    }
    if (m_places.size() > m_capacity) {
        m_places.erase(m_places.begin(), m_places.begin() + static_cast<std::ptrdiff_t>(m_places.size() - m_capacity));
    }
    m_current = m_places.size() - 1;
}

std::optional<TJumpPlace> TJumpHistory::Back(const TJumpPlace& here, const TUsable& usable)
{
    Leave(here);
    while (m_current > 0) {
        const std::size_t target = m_current - 1;
        if (!usable || usable(m_places[target])) {
            m_current = target;
            return m_places[target];
        }
        m_places.erase(m_places.begin() + static_cast<std::ptrdiff_t>(target));
        // Erasing a place below the current one shifts it down, so the index follows; Forward
        // erases above it.
        --m_current;
    }
    return std::nullopt;
}

std::optional<TJumpPlace> TJumpHistory::Forward(const TJumpPlace& here, const TUsable& usable)
{
    Leave(here);
    while (m_current + 1 < m_places.size()) {
        const std::size_t target = m_current + 1;
        if (!usable || usable(m_places[target])) {
            m_current = target;
            return m_places[target];
        }
        m_places.erase(m_places.begin() + static_cast<std::ptrdiff_t>(target));
    }
    return std::nullopt;
}
