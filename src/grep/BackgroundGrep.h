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

// For a window that must keep answering: the search runs on a TBackgroundJob and its
// reported files reach the owner's thread in batches, through the job's poster. One batch
// is posted at a time: while the owner has not taken it, the files that follow gather
// under it, so a search that matches everywhere costs one hand-over per batch, not one per
// file; once a batch holds a thousand files, the search waits for the owner to take it.
//
// Everything here is called on the owner's thread, and the callbacks run there. Starting
// again, Stop and destruction return at once: the run under way is asked to stop, ends on
// its own, and nothing of it reaches a callback any more.
class TBackgroundGrep {
public:
    using TOnResults = std::function<void(std::vector<TGrepFileResult>&& batch)>;
    using TOnEnd = std::function<void(TBackgroundGrepEnd&& end)>;

    explicit TBackgroundGrep(TPostToOwner post);
    TBackgroundGrep(const TBackgroundGrep&) = delete;
    TBackgroundGrep& operator=(const TBackgroundGrep&) = delete;

    // Raises EGrepPattern at once for a rejected pattern, with the search under way left
    // as it is. Else stops that one and starts this: onResults gets the files in the walk's
    // order, then onEnd runs once, unless the run is stopped first. options.stop is replaced
    // by the run's own.
    void Start(TFolderGrepOptions options, std::vector<std::string> roots, TOnResults onResults, TOnEnd onEnd);
    void Stop() { m_job.Stop(); }
    // Started, and neither ended (onEnd ran) nor stopped.
    bool Running() const { return m_job.Running(); }

    // Files a batch holds at most before the search waits for the owner.
    static constexpr std::size_t kMaxBatch = 1024;

private:
    // Between a run's worker and the owner: the files reported and not yet handed over.
    struct TChannel {
        std::mutex mutex;
        std::condition_variable_any taken;  // the owner took the batch
        std::vector<TGrepFileResult> batch; // guarded by mutex
        bool posted = false;                // a hand-over is on its way; guarded by mutex
        TBackgroundGrepEnd end; // written by the worker before it returns, read by the owner at the end
    };

    void HandOver(TChannel& channel);
    void End(TBackgroundGrepEnd&& end);

    TOnResults m_onResults; // the current run's
    TOnEnd m_onEnd;         // the current run's
    TBackgroundJob m_job;
};
