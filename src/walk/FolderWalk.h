// Walks a folder for Pascal sources and form files, the way git would list them.
#pragma once

#include "walk/FileKind.h"
#include "walk/GitIgnore.h"

#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

// A file the walk found; path is relative to the root, '/'-separated, bytes as on disk.
struct TFolderFile {
    std::string path;
    TProjectEntryKind kind = TProjectEntryKind::pekUnit;
};

// A folder the walk could not read, with the system's error number; the walk went on.
struct TWalkProblem {
    std::string path; // relative to the root
    int error = 0;
};

struct TFolderWalkOptions {
    // Honour .gitignore files in the tree (and above it up to the work tree's top, and
    // .git/info/exclude there), as `git ls-files -co --exclude-standard` does.
    bool gitIgnore = true;
    // Files are handed out in batches of this size (the last one smaller).
    std::size_t batchSize = 512;
    // Stops the walk after the folder in hand once another thread asks.
    std::stop_token stop;
    // Deeper folders are not entered (recorded as a problem, ELOOP).
    int maxDepth = 128;
    // List files of every name, not only the kinds the panel shows; those others come
    // with the default kind, so a caller that sets this goes by the name.
    bool everyFile = false;
};

// Order: depth first; in each folder its sub-folders first, then its files, both
// sorted by name without regard to ASCII case (bytes breaking ties). That is the
// panel's order, so a panel can append each batch as it comes.
//
// What is left out: folders whose name starts with '.' (hidden ones, .git, .svn,
// .hg) and CVS; whatever the ignore rules exclude; files of other extensions;
// FIFOs, sockets and devices, which are never opened. Symbolic links to folders are
// not followed (as git does not), so no link can lead the walk in a circle; a
// link to a regular file is listed under its own name; a dangling one is not. Folders
// are entered with openat() below an open parent and checked by device and inode,
// so a bind mount that loops is entered once. Only folders and .gitignore files are
// ever opened.
//
// The root is walked even when the rules above it exclude it: it was opened on
// purpose; they still apply to what is inside.
//
// Run may be called on a worker thread; the handler runs on that thread.
class TFolderWalk {
public:
    using TBatchHandler = std::function<void(std::span<const TFolderFile> files)>;

    explicit TFolderWalk(TFolderWalkOptions options = {}) : m_options(options) {}

    // Walks root; raises EInOutError when root itself cannot be read as a folder.
    // Unreadable folders inside are collected in Problems().
    void Run(const std::string& root, const TBatchHandler& onBatch);

    const std::vector<TWalkProblem>& Problems() const { return m_problems; }
    bool Cancelled() const { return m_cancelled; }

private:
    // One ignore file's rules; a path relative to the root is matched as
    // prefix + path.substr(strip), i.e. relative to the folder the file stands in.
    struct TIgnoreFrame {
        TGitIgnore rules;
        std::string prefix;
        std::size_t strip = 0;
    };
    void LoadOuterIgnores(const std::string& root);
    void WalkFolder(int fd, const std::string& relative, int depth);
    bool Ignored(const std::string& relative, bool isFolder) const;
    void Emit(TFolderFile&& file);
    void Flush();

    TFolderWalkOptions m_options;
    const TBatchHandler* m_onBatch = nullptr;
    std::vector<TFolderFile> m_batch;
    std::vector<TIgnoreFrame> m_ignores;
    std::vector<std::pair<unsigned long, unsigned long>> m_ancestors; // device and inode of the folders entered
    std::vector<TWalkProblem> m_problems;
    bool m_cancelled = false;
};

// The whole listing at once, for the CLI and tests.
struct TFolderListing {
    std::vector<TFolderFile> files;
    std::vector<TWalkProblem> problems;
};
TFolderListing ListFolder(const std::string& root, const TFolderWalkOptions& options = {});
