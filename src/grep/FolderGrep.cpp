// Searching a code base: the folder walk feeds a pool of workers, results come back in the walk's order.
#include "grep/FolderGrep.h"

#include "platform/Exceptions.h"
#include "walk/BytePath.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <condition_variable>
#include <deque>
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

// What the walk, the workers and the caller share. Guarded by mutex: everything below it.
struct TShared {
    std::mutex mutex;
    std::condition_variable workReady;  // a slot was added, or the walk ended
    std::condition_variable resultReady; // a slot was done, or the walk ended
    std::deque<TSlot> slots; // a deque keeps references to slots valid while it grows
    std::size_t next = 0;    // the first slot no worker has taken
    std::size_t awaited = kNobody; // the slot the caller waits for
    bool walkDone = false;
    std::vector<TWalkProblem> walkProblems;
};

std::string JoinRoot(const std::string& root, const std::string& below)
{
    if (root == ".") {
        return below;
    }
    return !root.empty() && root.back() == '/' ? root + below : root + "/" + below;
}

void Walk(const std::vector<std::string>& roots, const TFolderGrepOptions& options, TShared& shared)
{
    TFolderWalkOptions walkOptions;
    walkOptions.gitIgnore = options.gitIgnore;
    walkOptions.batchSize = kWalkBatch;
    walkOptions.stop = options.stop;
    walkOptions.everyFile = true;
    for (const std::string& root : roots) {
        if (options.stop.stop_requested()) {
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
            const std::lock_guard lock(shared.mutex);
            shared.slots.push_back({root, false, {}});
            shared.workReady.notify_one();
            continue;
        }
        TFolderWalk walk(walkOptions);
        try {
            std::vector<std::string> found;
            walk.Run(root, [&](std::span<const TFolderFile> files) {
                // The paths are made before the lock is taken, which the workers wait for.
                found.clear();
                for (const TFolderFile& file : files) {
                    // Hidden files are left out as hidden folders are.
                    if (BytePath::BaseName(file.path).front() != '.' && options.fileNames.Matches(file.path)) {
                        found.push_back(JoinRoot(root, file.path));
                    }
                }
                if (found.empty()) {
                    return;
                }
                const std::lock_guard lock(shared.mutex);
                for (std::string& path : found) {
                    shared.slots.push_back({std::move(path), false, {}});
                }
                shared.workReady.notify_all();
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
    const std::lock_guard lock(shared.mutex);
    shared.walkDone = true;
    shared.workReady.notify_all();
    shared.resultReady.notify_all();
}

void Work(const TFolderGrepOptions& options, TShared& shared)
{
    const std::unique_ptr<TLineMatcher> matcher = MakeLineMatcher(options.query);
    TFileGrep grep(*matcher, options.maxStoredPerFile, options.lineStates);
    std::vector<TSlot*> taken;
    taken.reserve(kWorkBatch);
    std::unique_lock lock(shared.mutex);
    while (true) {
        shared.workReady.wait(lock, [&shared] { return shared.next < shared.slots.size() || shared.walkDone; });
        const std::size_t waiting = shared.slots.size() - shared.next;
        if (waiting == 0) {
            return;
        }
        // Leave the other workers their share while the walk has found only a few files.
        const std::size_t first = shared.next;
        const std::size_t count = std::clamp<std::size_t>(waiting / 4, 1, kWorkBatch);
        taken.clear();
        for (std::size_t k = 0; k < count; ++k) {
            taken.push_back(&shared.slots[first + k]);
        }
        shared.next += count;
        lock.unlock();
        for (TSlot* slot : taken) {
            if (!options.stop.stop_requested()) {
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

} // namespace

TFolderGrep::TFolderGrep(TFolderGrepOptions options) : m_options(std::move(options))
{
    MakeLineMatcher(m_options.query); // the pattern is checked here, not in every worker
}

void TFolderGrep::Run(const std::vector<std::string>& roots, const TResultHandler& onResult)
{
    m_totals = {};
    m_walkProblems.clear();
    TShared shared;
    const unsigned count = m_options.threads != 0 ? m_options.threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> workers;
    workers.reserve(count + 1);
    for (unsigned i = 0; i < count; ++i) {
        workers.emplace_back([this, &shared] { Work(m_options, shared); });
    }
    workers.emplace_back([this, &roots, &shared] { Walk(roots, m_options, shared); });

    std::size_t stored = 0;
    for (std::size_t i = 0;; ++i) {
        std::unique_lock lock(shared.mutex);
        shared.awaited = i;
        shared.resultReady.wait(lock, [&shared, i] {
            return (i < shared.slots.size() && shared.slots[i].done) || (shared.walkDone && i >= shared.slots.size());
        });
        shared.awaited = kNobody;
        if (i >= shared.slots.size()) {
            break;
        }
        TGrepFileResult result = std::move(shared.slots[i].result);
        result.path = std::move(shared.slots[i].path);
        lock.unlock();
        if (result.status == TGrepFileStatus::gfsBinary) {
            continue;
        }
        if (result.status == TGrepFileStatus::gfsSearched || result.status == TGrepFileStatus::gfsTooCostly) {
            ++m_totals.files;
        }
        if (result.status != TGrepFileStatus::gfsSearched) {
            ++m_totals.problems;
        }
        if (result.matchCount == 0 && result.status == TGrepFileStatus::gfsSearched) {
            continue;
        }
        if (result.matchCount > 0) {
            ++m_totals.matchedFiles;
            m_totals.matches += result.matchCount;
        }
        // The total cap cuts in the walk's order, so what is kept does not depend on timing.
        const std::size_t room = m_options.maxStoredTotal > stored ? m_options.maxStoredTotal - stored : 0;
        if (result.matches.size() > room) {
            result.matches.resize(room);
            result.lines.resize(result.matches.empty() ? 0 : result.matches.back().text + 1);
            result.lineStates.resize(std::min(result.lineStates.size(), result.lines.size()));
        }
        stored += result.matches.size();
        onResult(std::move(result));
    }
    workers.clear(); // joins
    m_totals.cancelled = m_options.stop.stop_requested();
    m_walkProblems = std::move(shared.walkProblems);
}
