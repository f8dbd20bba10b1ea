// The memory budget the search workers share: first come, first served, and a stop ends a wait.
#include "grep/MemoryBudget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {

void WaitForWaiting(const TMemoryBudget& budget, std::size_t count)
{
    while (budget.Waiting() != count) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A small request that would fit does not pass a large one waiting before it, so a large
// form is never starved by a stream of small ones.
TEST(MemoryBudget, RequestsAreServedInTheirOrder)
{
    // 3 free: the small one would fit now, the large one needs the held bytes back.
    TMemoryBudget budget(9);
    TMemoryBudget::TLease held = budget.Acquire(6, {});
    std::mutex mutex;
    std::vector<std::string> served;
    const auto request = [&](std::size_t bytes, const char* name) {
        return std::thread([&budget, &mutex, &served, bytes, name] {
            const TMemoryBudget::TLease lease = budget.Acquire(bytes, {});
            const std::lock_guard lock(mutex);
            served.emplace_back(name);
        });
    };
    std::thread large = request(8, "large");
    WaitForWaiting(budget, 1);
    std::thread small = request(2, "small");
    WaitForWaiting(budget, 2);
    held = {};
    large.join();
    small.join();
    EXPECT_EQ(served, (std::vector<std::string>{"large", "small"}));
}

TEST(MemoryBudget, AStopEndsTheWaitWithNothingTaken)
{
    TMemoryBudget budget(10);
    TMemoryBudget::TLease held = budget.Acquire(10, {});
    std::stop_source stop;
    bool granted = true;
    std::thread waiter([&] { granted = static_cast<bool>(budget.Acquire(1, stop.get_token())); });
    WaitForWaiting(budget, 1);
    stop.request_stop();
    waiter.join();
    EXPECT_FALSE(granted);
    EXPECT_EQ(budget.Waiting(), 0u);
    held = {};
    EXPECT_EQ(budget.Acquire(10, {}).Bytes(), 10u);
}

} // namespace
