// A test's stand-in for the owner's event loop: calls posted by background jobs wait here until the test runs them.
#pragma once

#include "platform/BackgroundJob.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

class TOwnerQueue {
public:
    TPostToOwner Poster()
    {
        return [this](std::function<void()> call) {
            const std::lock_guard lock(m_mutex);
            m_calls.push_back(std::move(call));
        };
    }
    // Runs what is queued, in order, until the workers have all ended and nothing is left.
    void RunAll()
    {
        TBackgroundJob::WaitForAllWorkers();
        RunQueued();
    }
    // Runs what is queued now and what those calls queue, without waiting for the workers;
    // returns how many ran.
    std::size_t RunQueued()
    {
        std::size_t count = 0;
        for (;;) {
            std::function<void()> call;
            {
                const std::lock_guard lock(m_mutex);
                if (m_calls.empty()) {
                    return count;
                }
                call = std::move(m_calls.front());
                m_calls.pop_front();
            }
            call();
            ++count;
        }
    }

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_calls;
};
