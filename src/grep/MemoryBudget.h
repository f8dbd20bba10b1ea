// Bytes that search workers share for the buffers they must hold whole, so N workers never hold N times the largest.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>

// A count of bytes handed out in leases, first come first served: a request waits until
// every request before it is served and enough is free, or until its stop is requested. A
// lease is taken whole or not at all and a worker holds at most one, so no two holders can
// wait for each other. Thread-safe; the budget must outlive its leases.
class TMemoryBudget {
public:
    explicit TMemoryBudget(std::size_t capacity) : m_capacity(capacity), m_free(capacity) {}
    TMemoryBudget(const TMemoryBudget&) = delete;
    TMemoryBudget& operator=(const TMemoryBudget&) = delete;

    // The budget every search shares unless given its own (TFolderGrepOptions::memory):
    // also a cancelled search still finishing and the next one.
    static const std::shared_ptr<TMemoryBudget>& Shared();

    // Released on destruction; an empty lease holds nothing.
    class TLease {
    public:
        TLease() = default;
        TLease(TLease&& other) noexcept;
        TLease& operator=(TLease&& other) noexcept;
        TLease(const TLease&) = delete;
        TLease& operator=(const TLease&) = delete;
        ~TLease() { Release(); }

        explicit operator bool() const { return m_budget != nullptr; }
        std::size_t Bytes() const { return m_bytes; }

    private:
        friend class TMemoryBudget;
        TLease(TMemoryBudget* budget, std::size_t bytes) : m_budget(budget), m_bytes(bytes) {}
        void Release();

        TMemoryBudget* m_budget = nullptr;
        std::size_t m_bytes = 0;
    };

    std::size_t Capacity() const { return m_capacity; }
    // Waits for bytes (more than Capacity() are taken as all of it); an empty lease when
    // stop came first.
    TLease Acquire(std::size_t bytes, const std::stop_token& stop);
    // The requests waiting now, for tests.
    std::size_t Waiting() const;

private:
    void Release(std::size_t bytes);

    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::size_t m_free;                // guarded by m_mutex
    std::deque<std::uint64_t> m_queue; // tickets of the waiting requests, oldest first; guarded by m_mutex
    std::uint64_t m_nextTicket = 0;    // guarded by m_mutex
};
