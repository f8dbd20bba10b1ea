// Bytes that search workers share for the buffers they must hold whole, so N workers never hold N times the largest.
#include "grep/MemoryBudget.h"

#include <algorithm>
#include <utility>

namespace {

// Converted forms are what the searches hold whole; half a gigabyte between all workers.
constexpr std::size_t kSharedCapacity = 512u << 20;

} // namespace

const std::shared_ptr<TMemoryBudget>& TMemoryBudget::Shared()
{
    // Never destroyed: a background search may still be ending while static objects go.
    static const auto* const budget = new std::shared_ptr<TMemoryBudget>(std::make_shared<TMemoryBudget>(kSharedCapacity));
    return *budget;
}

TMemoryBudget::TLease::TLease(TLease&& other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr)), m_bytes(std::exchange(other.m_bytes, 0))
{
}

TMemoryBudget::TLease& TMemoryBudget::TLease::operator=(TLease&& other) noexcept
{
    if (this != &other) {
        Release();
        m_budget = std::exchange(other.m_budget, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

void TMemoryBudget::TLease::Release()
{
    if (m_budget != nullptr) {
        std::exchange(m_budget, nullptr)->Release(std::exchange(m_bytes, 0));
    }
}

TMemoryBudget::TLease TMemoryBudget::Acquire(std::size_t bytes, const std::stop_token& stop)
{
    bytes = std::min(bytes, m_capacity);
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = m_nextTicket++;
    m_queue.push_back(ticket);
    const bool granted =
        m_changed.wait(lock, stop, [this, ticket, bytes] { return m_queue.front() == ticket && m_free >= bytes; });
    // Served or given up, the request leaves the line; the next one may now be at its head.
    m_queue.erase(std::find(m_queue.begin(), m_queue.end(), ticket));
    m_changed.notify_all();
    if (!granted) {
        return {};
    }
    m_free -= bytes;
    return {this, bytes};
}

std::size_t TMemoryBudget::Waiting() const
{
    const std::lock_guard lock(m_mutex);
    return m_queue.size();
}

void TMemoryBudget::Release(std::size_t bytes)
{
    const std::lock_guard lock(m_mutex);
    m_free += bytes;
    m_changed.notify_all();
}
