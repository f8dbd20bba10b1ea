// Work on a thread of its own that its owner never waits for: a stop token, stale results dropped, delivery queued.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>

// How a call reaches the owner's thread: the owner gives a function that queues it there, in
// order, and returns at once (the GUI posts it to its event loop, a test keeps a list it runs
// later). It is called from worker threads, also after the owner has gone, so it must not
// name the owner: only something that outlives every worker (PostToGuiThread).
using TPostToOwner = std::function<void(std::function<void()>)>;

class TJobState;

// What a worker sees of its job. Copies are cheap; every copy speaks for the same run.
class TJobContext {
public:
    bool StopRequested() const { return m_stop.stop_requested(); }
    const std::stop_token& StopToken() const { return m_stop; }
    // Queues call on the owner's thread. It runs there only while this run is still the
    // owner's current one: a later Start, Stop or the owner's end drop it unrun.
    void Post(std::function<void()> call) const;

private:
    friend class TBackgroundJob;
    TJobContext(std::shared_ptr<TJobState> state, std::uint64_t generation, std::stop_token stop)
        : m_state(std::move(state)), m_generation(generation), m_stop(std::move(stop))
    {
    }

    std::shared_ptr<TJobState> m_state;
    std::uint64_t m_generation;
    std::stop_token m_stop;
};

// One owner's background work, one run at a time. The owner (one thread, usually the GUI)
// calls everything here; the worker gets only a TJobContext. Starting again, stopping and
// destroying ask the run under way to stop and return at once: the thread is never joined,
// it ends on its own, holding what it captured. Whatever it posts after that is dropped, so
// a callback never sees a stale run or an owner that has gone.
//
// An exception that escapes the work reaches onError on the owner's thread (if the run is
// still current), never std::terminate. A worker that handles items (files, units) catches
// per item and reports each failure as that item's status; onError is for the rest.
class TBackgroundJob {
public:
    explicit TBackgroundJob(TPostToOwner post);
    ~TBackgroundJob();
    TBackgroundJob(const TBackgroundJob&) = delete;
    TBackgroundJob& operator=(const TBackgroundJob&) = delete;

    using TWork = std::function<void(const TJobContext&)>;
    using TOnError = std::function<void(std::exception_ptr)>;
    // Stops the run under way and starts work on a new thread. onDone runs on the owner's
    // thread after everything the work posted, once it returned normally; onError instead
    // when it raised. Either may be empty. Raises what starting a thread raises, on the owner's thread.
    void Start(TWork work, std::function<void()> onDone, TOnError onError);
    // Asks the run under way to stop and drops what it still posts; Running() is false at once.
    void Stop();
    // A run has been started and neither finished (its onDone or onError ran) nor been stopped.
    bool Running() const { return m_running; }
    // Counts the runs started; a result tagged with an older one is stale.
    std::uint64_t Generation() const { return m_generation; }

    // Blocks until every worker of every job in the process has returned. Only for the end
    // of main, after the event loop, and for tests: never while a window must answer.
    static void WaitForAllWorkers();

private:
    void Finish(std::exception_ptr error);

    std::shared_ptr<TJobState> m_state;
    std::stop_source m_stop;
    std::function<void()> m_onDone; // the current run's
    TOnError m_onError;             // the current run's
    std::uint64_t m_generation = 0;
    bool m_running = false;
};

// Shared by a job and its workers: the current generation, read and written on the owner's
// thread only (posted calls run there), and the way to the owner.
class TJobState {
public:
    explicit TJobState(TPostToOwner post) : m_post(std::move(post)) {}

private:
    friend class TJobContext;
    friend class TBackgroundJob;
    TPostToOwner m_post;
    std::uint64_t m_current = 0; // 0: no run is current
};
