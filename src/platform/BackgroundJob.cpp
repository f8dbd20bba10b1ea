// Work on a thread of its own that its owner never waits for.
#include "platform/BackgroundJob.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Live workers of the whole process, for WaitForAllWorkers. Never destroyed: a worker may
// still be ending while static objects go.
struct TWorkerCount {
    std::mutex mutex;
    std::condition_variable idle;
    std::size_t count = 0; // guarded by mutex
};

TWorkerCount& Workers()
{
    static auto* const workers = new TWorkerCount;
    return *workers;
}

void WorkerStarts()
{
    TWorkerCount& workers = Workers();
    const std::lock_guard lock(workers.mutex);
    ++workers.count;
}

void WorkerEnds()
{
    TWorkerCount& workers = Workers();
    const std::lock_guard lock(workers.mutex);
    if (--workers.count == 0) {
        workers.idle.notify_all();
    }
}

} // namespace

void TJobContext::Post(std::function<void()> call) const
{
    m_state->m_post([state = m_state, generation = m_generation, call = std::move(call)] {
        if (state->m_current == generation) {
            call();
        }
    });
}

TBackgroundJob::TBackgroundJob(TPostToOwner post) : m_state(std::make_shared<TJobState>(std::move(post))) {}

TBackgroundJob::~TBackgroundJob() { Stop(); }

void TBackgroundJob::Start(TWork work, std::function<void()> onDone, TOnError onError)
{
    Stop();
    m_stop = std::stop_source();
    const std::uint64_t generation = ++m_generation;
    const TJobContext context(m_state, generation, m_stop.get_token());
    WorkerStarts();
    try {
        std::thread([this, context, work = std::move(work)]() mutable {
            std::exception_ptr error;
            try {
                work(context);
            } catch (...) {
                error = std::current_exception();
            }
            // What the work captured goes here, on the worker, not on the owner's thread.
            work = nullptr;
            try {
                // this is only used if the run is still current, and then the owner is there.
                context.Post([this, error] { Finish(error); });
            } catch (...) {
                // Nothing is left to tell: the owner cannot be reached.
            }
            WorkerEnds();
        }).detach();
    } catch (...) {
        WorkerEnds();
        throw;
    }
    m_state->m_current = generation;
    m_onDone = std::move(onDone);
    m_onError = std::move(onError);
    m_running = true;
}

void TBackgroundJob::Stop()
{
    m_stop.request_stop();
    m_state->m_current = 0;
    m_onDone = nullptr;
    m_onError = nullptr;
    m_running = false;
}

void TBackgroundJob::Finish(std::exception_ptr error)
{
    m_running = false;
    m_state->m_current = 0;
    // Moved out first: the callback may start the next run.
    std::function<void()> onDone = std::move(m_onDone);
    TOnError onError = std::move(m_onError);
    if (error) {
        if (onError) {
            onError(error);
        }
    } else if (onDone) {
        onDone();
    }
}

void TBackgroundJob::WaitForAllWorkers()
{
    TWorkerCount& workers = Workers();
    std::unique_lock lock(workers.mutex);
    workers.idle.wait(lock, [&workers] { return workers.count == 0; });
}
