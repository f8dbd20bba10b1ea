// Searching a code base: the folder walk feeds a pool of workers, results come back in the walk's order.
#pragma once

#include "grep/FileGrep.h"
#include "grep/FileNamePatterns.h"
#include "grep/LineMatcher.h"
#include "grep/MemoryBudget.h"
#include "walk/FolderWalk.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

struct TFolderGrepOptions {
    TGrepQuery query;
    bool gitIgnore = true;
    // Files met in a folder are searched only when their name matches; files named
    // as roots are searched whatever their name.
    TFileNamePatterns fileNames;
    // Stored matches per file; the counts stay exact beyond it.
    std::size_t maxStoredPerFile = 100'000;
    // Stored matches over the whole search; later files are still counted.
    std::size_t maxStoredTotal = 1'000'000;
    // The highlighter's state at the start of each stored line (TGrepFileResult::lineStates),
    // for a list that colours the lines; costs a scan of each file with stored matches.
    bool lineStates = false;
    // Worker threads; 0 takes one per core.
    unsigned threads = 0;
    // Files found and not yet taken by the caller: the walk waits at this many (it is far
    // faster than the search, and a big tree would otherwise be held whole) and goes on
    // once half of them are gone.
    std::size_t maxQueued = 4096;
    // Once another thread asks to stop: the walk stops, files not yet begun are not searched,
    // and Run reports no more files and returns as soon as the files under way are done.
    std::stop_token stop;
    // What converted forms are held in, shared by the workers; empty takes
    // TMemoryBudget::Shared(), which all searches share.
    std::shared_ptr<TMemoryBudget> memory;
    // Makes each worker's matcher; empty takes MakeLineMatcher. Tests put one here that fails.
    std::function<std::unique_ptr<TLineMatcher>(const TGrepQuery&)> makeMatcher;
};

struct TFolderGrepTotals {
    std::int64_t files = 0;        // searched, converted forms included
    std::int64_t matchedFiles = 0;
    std::int64_t matches = 0;
    std::int64_t problems = 0;     // files not searched for a reason the user should see
    bool cancelled = false;
};

// Paths (files or folders) are walked in the order given. A folder lists every file
// not hidden and not ignored (hidden folders, VCS folders and .gitignore'd ones
// skipped, links to folders not followed); a file named directly is searched
// whatever its name. Each result's path is the root joined with the path below it,
// or the path below it alone when the root is ".".
//
// Run blocks; onResult is called on the calling thread, once per file that matched
// or has a problem, in the walk's order, as soon as that file and all before it are
// done. Files without matches and without problems are not reported. Whatever fails
// while a file is searched is that file's status; the walk waits while the files it
// found and the caller has not taken reach maxQueued.
class TFolderGrep {
public:
    using TResultHandler = std::function<void(TGrepFileResult&& result)>;

    // Raises EGrepPattern when the pattern is rejected, before anything is walked.
    explicit TFolderGrep(TFolderGrepOptions options);

    // A root that does not exist or cannot be read is one of WalkProblems(), as are
    // folders inside that cannot be read; the search goes on with the rest. What fails
    // outside the search of a file (the walk running out of memory, onResult raising)
    // stops the search and is raised here, once the threads have ended.
    void Run(const std::vector<std::string>& roots, const TResultHandler& onResult);

    const TFolderGrepTotals& Totals() const { return m_totals; }
    // Roots and folders the walk could not read, in the walk's order.
    const std::vector<TWalkProblem>& WalkProblems() const { return m_walkProblems; }

private:
    TFolderGrepOptions m_options;
    TFolderGrepTotals m_totals;
    std::vector<TWalkProblem> m_walkProblems;
};
