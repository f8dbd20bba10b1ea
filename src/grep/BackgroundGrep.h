// A folder search on a background job whose results reach the owner's thread in batches.
#pragma once

#include "grep/FolderGrep.h"
#include "platform/BackgroundJob.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// How a search ended, beyond the files it reported.
struct TBackgroundGrepEnd {
    TFolderGrepTotals totals;
    std::vector<TWalkProblem> walkProblems;
    // What stopped the search early (the walk ran out of memory), in German; empty when
    // nothing did. The totals and problems are then empty.
    std::string failure;
};

// For a window that must keep answering: the search runs on a TBackgroundJob and queues
// each reported file; the owner takes what has queued whenever it likes (a timer), so a
// search that matches everywhere costs one hand-over per take, not one per file or match,
// and the owner decides how often its list grows. Once the queue holds kMaxQueuedFiles files
// or kMaxQueuedMatches stored matches, the search waits for the next take.
//
// Everything here is called on the owner's thread, and onEnd runs there. Starting again,
// Stop and destruction return at once: the run under way is asked to stop, ends on its own
// with the queue it shares, and nothing of it is taken or reaches onEnd any more.
class TBackgroundGrep {
public:
    using TOnEnd = std::function<void(TBackgroundGrepEnd&& end)>;

    explicit TBackgroundGrep(TPostToOwner post);
    TBackgroundGrep(const TBackgroundGrep&) = delete;
    TBackgroundGrep& operator=(const TBackgroundGrep&) = delete;

    // Raises EGrepPattern at once for a rejected pattern, with the search under way left
    // as it is. Else stops that one and starts this; onEnd runs once everything has been
    // reported (the last files may still wait for a take), unless the run is stopped first.
    // options.stop is replaced by the run's own.
    void Start(TFolderGrepOptions options, std::vector<std::string> roots, TOnEnd onEnd);
    void Stop();
    // Started, and neither ended (onEnd ran) nor stopped.
    bool Running() const { return m_job.Running(); }
    // Appends the files of the current run reported since the last take, in the walk's
    // order, and lets a search waiting for room go on.
    void Take(std::vector<TGrepFileResult>& into);

    // What the queue holds at most before the search waits for a take (one file past the
    // matches): enough that a take every 60 ms never holds up a search, so only an owner that
    // has stopped taking makes it wait.
    static constexpr std::size_t kMaxQueuedFiles = 8192;
    static constexpr std::size_t kMaxQueuedMatches = 100'000;

private:
    // Between a run's worker and the owner: the files reported and not yet taken.
    struct TChannel {
        std::mutex mutex;
        std::condition_variable_any taken;  // the owner took what was queued
        std::vector<TGrepFileResult> queue; // guarded by mutex
        std::size_t queuedMatches = 0;      // the stored matches in queue; guarded by mutex
        TBackgroundGrepEnd end; // written by the worker before it returns, read by the owner at the end
    };

    std::shared_ptr<TChannel> m_channel; // the current run's; none when stopped
    TBackgroundJob m_job;
};
