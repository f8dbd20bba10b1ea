// A gate that holds a worker thread where the test wants it until the test lets it go on.
#pragma once

#include <condition_variable>
#include <mutex>

class TThreadGate {
public:
    // On the worker: waits until the gate is open.
    void Wait()
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // On the test's thread: until the worker has come to the gate once.
    void WaitForWorker()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting > 0; });
    }
    void Open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_open = false;
};
