// A folder search on a thread of its own whose results the caller collects in batches.
#pragma once

#include "grep/FolderGrep.h"

#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// For a window that must keep answering: the search runs on a worker thread and
// queues each reported file; the caller takes what has queued whenever it likes
// (a timer), so a search that matches everywhere costs one hand-over per take, not
// one per file or match. Cancel stops the walk and the workers; the destructor
// cancels and waits.
class TBackgroundGrep {
public:
    // Raises EGrepPattern at once, on the calling thread, for a rejected pattern;
    // the search starts only after that. options.stop is replaced by our own.
    TBackgroundGrep(TFolderGrepOptions options, std::vector<std::string> roots);
    ~TBackgroundGrep();
    TBackgroundGrep(const TBackgroundGrep&) = delete;
    TBackgroundGrep& operator=(const TBackgroundGrep&) = delete;

    void Cancel() { m_stop.request_stop(); }

    // Appends the files reported since the last take, in the walk's order. True once
    // the search has ended and everything it reported has been taken; the totals and
    // problems below are then final.
    bool Take(std::vector<TGrepFileResult>& into);

    // Valid after Take returned true.
    const TFolderGrepTotals& Totals() const { return m_grep.Totals(); }
    const std::vector<TWalkProblem>& WalkProblems() const { return m_grep.WalkProblems(); }
    // What stopped the search early other than Cancel (out of memory), in German; empty when nothing did.
    const std::string& Failure() const { return m_failure; }

private:
    void Run(const std::vector<std::string>& roots);

    std::stop_source m_stop;
    TFolderGrep m_grep;
    std::mutex m_mutex;
    std::vector<TGrepFileResult> m_queue; // guarded by m_mutex
    bool m_done = false;                  // guarded by m_mutex
    std::string m_failure;                // written by the worker before m_done
    // Declared last: it starts once everything above exists.
    std::jthread m_worker;
};
