// Searching a code base: the folder walk feeds a pool of workers, results come back in the walk's order.
#include "grep/FolderGrep.h"

#include "platform/Exceptions.h"
#include "walk/BytePath.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {

// Small batches, so the first files reach the workers while the walk goes on.
constexpr std::size_t kWalkBatch = 64;
// A worker takes up to this many files at a time: fewer trips through the lock, and the
// caller is woken once for them, not for each.
constexpr std::size_t kWorkBatch = 16;
constexpr std::size_t kNobody = SIZE_MAX;

struct TSlot {
    std::string path;
    bool done = false;
    TGrepFileResult result;
};

// What the walk, the workers and the caller share. Every wait also ends on stop, which
// is requested when the caller's stop is, when a thread fails and when Run leaves.
// Guarded by mutex: everything below it.
struct TShared {
    TShared(std::stop_source& source, std::size_t maxQueued)
        : stopSource(source), stop(source.get_token()), maxQueued(std::max<std::size_t>(maxQueued, 1)),
          queuedToResume(this->maxQueued / 2)
    {
    }

    // The first failure that was no file's; the search stops for it.
    void Fail(std::exception_ptr error)
    {
        {
            const std::lock_guard lock(mutex);
            if (!failure) {
                failure = std::move(error);
            }
        }
        stopSource.request_stop();
    }

    TSlot& At(std::size_t index) { return slots[index - first]; }
    std::size_t End() const { return first + slots.size(); }

    std::stop_source& stopSource;
    const std::stop_token stop;
    // The walk waits at maxQueued files not yet taken and goes on at half as many, so it is
    // woken once per half, not once per file.
    const std::size_t maxQueued;
    const std::size_t queuedToResume;
    std::mutex mutex;
    std::condition_variable_any workReady;   // a slot was added, or the walk ended
    std::condition_variable_any resultReady; // a slot was done, or the walk ended
    std::condition_variable_any roomReady;   // the caller took files while the walk waited
    // A deque keeps references to slots valid while it grows at the back and the caller
    // takes from the front. Slot indices count from the search's start.
    std::deque<TSlot> slots;
    std::size_t first = 0;         // the index of slots.front()
    std::size_t next = 0;          // the first slot no worker has taken
    std::size_t awaited = kNobody; // the slot the caller waits for
    bool walkWaits = false;
    bool walkDone = false;
    std::vector<TWalkProblem> walkProblems;
    std::exception_ptr failure;
};

std::string JoinRoot(const std::string& root, const std::string& below)
{
    if (root == ".") {
        return below;
    }
    return !root.empty() && root.back() == '/' ? root + below : root + "/" + below;
}

// Queues the paths for the workers, first waiting for room; false when the search stopped.
bool Enqueue(std::vector<std::string>& paths, TShared& shared)
{
    std::unique_lock lock(shared.mutex);
    if (shared.slots.size() >= shared.maxQueued) {
        shared.walkWaits = true;
        const bool room = shared.roomReady.wait(lock, shared.stop,
                                                [&shared] { return shared.slots.size() <= shared.queuedToResume; });
        shared.walkWaits = false;
        if (!room) {
            return false;
        }
    }
    for (std::string& path : paths) {
        shared.slots.push_back({std::move(path), false, {}});
    }
    shared.workReady.notify_all();
    return true;
}

void WalkRoots(const std::vector<std::string>& roots, const TFolderGrepOptions& options, TShared& shared)
{
    TFolderWalkOptions walkOptions;
    walkOptions.gitIgnore = options.gitIgnore;
    walkOptions.batchSize = kWalkBatch;
    walkOptions.stop = shared.stop;
    walkOptions.everyFile = true;
    std::vector<std::string> found;
    for (const std::string& root : roots) {
        if (shared.stop.stop_requested()) {
            break;
        }
        struct stat info {};
        if (::stat(root.c_str(), &info) != 0) {
            const std::lock_guard lock(shared.mutex);
            shared.walkProblems.push_back({root, errno});
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            // Named on purpose: searched whatever its name; FIFOs and devices are refused by the search.
            found.assign(1, root);
            Enqueue(found, shared);
            continue;
        }
        TFolderWalk walk(walkOptions);
        try {
            walk.Run(root, [&](std::span<const TFolderFile> files) {
                // The paths are made before the lock is taken, which the workers wait for.
                found.clear();
                for (const TFolderFile& file : files) {
                    // Hidden files are left out as hidden folders are.
                    if (BytePath::BaseName(file.path).front() != '.' && options.fileNames.Matches(file.path)) {
                        found.push_back(JoinRoot(root, file.path));
                    }
                }
                // Stopped while waiting for room: the walk sees the stop itself.
                if (!found.empty()) {
                    Enqueue(found, shared);
                }
            });
        } catch (const EInOutError& error) {
            const std::lock_guard lock(shared.mutex);
            shared.walkProblems.push_back({root, error.ErrorCode()});
            continue;
        }
        const std::lock_guard lock(shared.mutex);
        for (TWalkProblem problem : walk.Problems()) {
            problem.path = JoinRoot(root, problem.path);
            shared.walkProblems.push_back(std::move(problem));
        }
    }
}

void Walk(const std::vector<std::string>& roots, const TFolderGrepOptions& options, TShared& shared)
{
    try {
        WalkRoots(roots, options, shared);
    } catch (...) {
        shared.Fail(std::current_exception());
    }
    const std::lock_guard lock(shared.mutex);
    shared.walkDone = true;
    shared.workReady.notify_all();
    shared.resultReady.notify_all();
}

void SearchSlots(TFileGrep& grep, TShared& shared)
{
    std::vector<TSlot*> taken;
    taken.reserve(kWorkBatch);
    std::unique_lock lock(shared.mutex);
    while (true) {
        if (!shared.workReady.wait(lock, shared.stop,
                                   [&shared] { return shared.next < shared.End() || shared.walkDone; })) {
            return;
        }
        const std::size_t waiting = shared.End() - shared.next;
        if (waiting == 0) {
            return;
        }
        // Leave the other workers their share while the walk has found only a few files.
        const std::size_t first = shared.next;
        const std::size_t count = std::clamp<std::size_t>(waiting / 4, 1, kWorkBatch);
        taken.clear();
        for (std::size_t k = 0; k < count; ++k) {
            taken.push_back(&shared.At(first + k));
        }
        shared.next += count;
        lock.unlock();
        for (TSlot* slot : taken) {
            if (!shared.stop.stop_requested()) {
                // Never raises: a file's failure is its status.
                grep.Search(slot->path, slot->result);
            }
        }
        lock.lock();
        for (TSlot* slot : taken) {
            slot->done = true;
        }
        if (shared.awaited >= first && shared.awaited < first + count) {
            shared.resultReady.notify_one();
        }
    }
}

void Work(TFileGrep& grep, TShared& shared)
{
    // A file's failure is its status. Anything else (a lock failing) stops the search, which
    // would otherwise wait for this worker's files for ever.
    try {
        SearchSlots(grep, shared);
    } catch (...) {
        shared.Fail(std::current_exception());
    }
}

// Hands the files to onResult in the walk's order as each and all before it are done,
// counting them; returns when all are handed or the search stopped.
void Deliver(TShared& shared, const TFolderGrepOptions& options, const TFolderGrep::TResultHandler& onResult,
             TFolderGrepTotals& totals)
{
    std::size_t stored = 0;
    while (true) {
        std::unique_lock lock(shared.mutex);
        shared.awaited = shared.first;
        const bool ready = shared.resultReady.wait(lock, shared.stop, [&shared] {
            return shared.slots.empty() ? shared.walkDone : shared.slots.front().done;
        });
        shared.awaited = kNobody;
        // Once stopped, nothing more is reported, also of the files already done.
        if (!ready || shared.slots.empty() || shared.stop.stop_requested()) {
            break;
        }
        TGrepFileResult result = std::move(shared.slots.front().result);
        result.path = std::move(shared.slots.front().path);
        shared.slots.pop_front();
        ++shared.first;
        if (shared.walkWaits && shared.slots.size() <= shared.queuedToResume) {
            shared.roomReady.notify_one();
        }
        lock.unlock();
        if (result.status == TGrepFileStatus::gfsBinary) {
            continue;
        }
        if (result.status == TGrepFileStatus::gfsSearched || result.status == TGrepFileStatus::gfsTooCostly) {
            ++totals.files;
        }
        if (result.status != TGrepFileStatus::gfsSearched) {
            ++totals.problems;
        }
        if (result.matchCount == 0 && result.status == TGrepFileStatus::gfsSearched) {
            continue;
        }
        if (result.matchCount > 0) {
            ++totals.matchedFiles;
            totals.matches += result.matchCount;
        }
        // The total cap cuts in the walk's order, so what is kept does not depend on timing.
        const std::size_t room = options.maxStoredTotal > stored ? options.maxStoredTotal - stored : 0;
        if (result.matches.size() > room) {
            result.matches.resize(room);
            result.lines.resize(result.matches.empty() ? 0 : result.matches.back().text + 1);
            result.lineStates.resize(std::min(result.lineStates.size(), result.lines.size()));
        }
        stored += result.matches.size();
        onResult(std::move(result));
    }
}

// A worker's own matcher and file search, made on the calling thread before any thread starts.
struct TWorkerTools {
    std::unique_ptr<TLineMatcher> matcher;
    std::unique_ptr<TFileGrep> grep;
};

// The walk and the workers of one run. However Run leaves (onResult raising too), the
// threads are stopped and joined first, so none is left waiting for a caller that has gone.
class TThreads {
public:
    TThreads(std::stop_source& stop, std::size_t count) : m_stop(stop) { m_threads.reserve(count); }
    TThreads(const TThreads&) = delete;
    TThreads& operator=(const TThreads&) = delete;
    ~TThreads()
    {
        m_stop.request_stop();
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }

    template <typename TFunction>
    void Start(TFunction&& function)
    {
        m_threads.emplace_back(std::forward<TFunction>(function));
    }

private:
    std::stop_source& m_stop;
    std::vector<std::thread> m_threads;
};

} // namespace

TFolderGrep::TFolderGrep(TFolderGrepOptions options) : m_options(std::move(options))
{
    MakeLineMatcher(m_options.query); // the pattern is checked here, not in every worker
}

void TFolderGrep::Run(const std::vector<std::string>& roots, const TResultHandler& onResult)
{
    m_totals = {};
    m_walkProblems.clear();
    std::stop_source stop;
    const std::stop_callback forwardStop(m_options.stop, [&stop] { stop.request_stop(); });
    TShared shared(stop, m_options.maxQueued);
    TMemoryBudget& memory = m_options.memory != nullptr ? *m_options.memory : *TMemoryBudget::Shared();
    const unsigned count = m_options.threads != 0 ? m_options.threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<TWorkerTools> tools(count);
    for (TWorkerTools& worker : tools) {
        worker.matcher = m_options.makeMatcher ? m_options.makeMatcher(m_options.query) : MakeLineMatcher(m_options.query);
        worker.grep = std::make_unique<TFileGrep>(*worker.matcher, m_options.maxStoredPerFile, m_options.lineStates);
        worker.grep->SetMemoryBudget(memory, shared.stop);
    }
    {
        TThreads threads(stop, count + 1);
        for (TWorkerTools& worker : tools) {
            threads.Start([&grep = *worker.grep, &shared] { Work(grep, shared); });
        }
        threads.Start([this, &roots, &shared] { Walk(roots, m_options, shared); });
        Deliver(shared, m_options, onResult, m_totals);
    }
    if (shared.failure) {
        std::rethrow_exception(shared.failure);
    }
    m_totals.cancelled = m_options.stop.stop_requested();
    m_walkProblems = std::move(shared.walkProblems);
}
