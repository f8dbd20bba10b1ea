// The folder walk: openat below open parents, d_type first, stat only where it says nothing.
#include "walk/FolderWalk.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/SystemReason.h"
#include "walk/BytePath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An ignore file larger than this is not read (git has no such file in practice).
constexpr off_t kMaxIgnoreFileSize = 4 << 20;

// Run fills in the root's path first and the system's reason second; the placeholders must keep
// that order.
constexpr std::string_view SFolderOpenError = "Ordner %s kann nicht gelesen werden. %s";

enum class TNodeType : std::uint8_t { ntFolder, ntFile, ntLink, ntOther };

// WalkFolder copies each entry it keeps into one of these, because the name in a dirent lasts only
// until the next readdir.
struct TNode {
    std::string name;
    TNodeType type = TNodeType::ntOther;
};

TNodeType TypeOfMode(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return TNodeType::ntFolder;
    }
    if (S_ISREG(mode)) {
        return TNodeType::ntFile;
    }
    if (S_ISLNK(mode)) {
        return TNodeType::ntLink;
    }
    return TNodeType::ntOther;
}

// An entry that cannot be examined, for example because it has just been deleted, becomes ntOther,
// which WalkFolder drops.
TNodeType TypeOf(int dirFd, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_DIR:
        return TNodeType::ntFolder;
    case DT_REG:
        return TNodeType::ntFile;
    case DT_LNK:
        return TNodeType::ntLink;
    case DT_UNKNOWN: {
        // Some file systems do not fill d_type; lstat, never open.
        struct stat info {};
        if (::fstatat(dirFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return TNodeType::ntOther;
        }
        return TypeOfMode(info.st_mode);
    }
    default:
        return TNodeType::ntOther;
    }
}

// Hidden folders, version-control folders among them, and CVS's, which is not hidden.
bool SkippedFolder(std::string_view name) { return name.front() == '.' || name == "CVS"; }

// Reads a small regular file below dirFd without following a link or blocking on a FIFO.
bool ReadSmallFile(int dirFd, const char* name, std::string& text)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    // Type and size are asked of the open descriptor, not of the name, so they describe the very
    // file that is read next.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxIgnoreFileSize;
    if (ok) {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // The file may have shrunk since fstat. What arrived is kept and the text cut to it,
            // so true means the file was opened and accepted, not that st_size bytes were read.
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        text.resize(done);
    }
    ::close(fd);
    return ok;
}

// For the ignore files above the root, where no parent is open yet. Only the last name is barred
// from being a link; links in the folder part are followed.
bool ReadSmallFile(const std::string& path, std::string& text)
{
    const std::string folder = BytePath::DirName(path);
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return false;
    }
    const bool ok = ReadSmallFile(dirFd, std::string(BytePath::BaseName(path)).c_str(), text);
    ::close(dirFd);
    return ok;
}

// lstat does not follow links and accepts any type, so a .git that is a plain file marks a work
// tree's top as well.
bool NodeExists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

// Collects the rules that lie outside the walk. With the top at /w and the root at /w/src/lib, the
// path below is "src/lib": .git/info/exclude and /w/.gitignore get the prefix "src/lib/",
// /w/src/.gitignore gets "lib/". A file "a.pas" in the root is thus matched as "src/lib/a.pas" or
// "lib/a.pas". Outside a work tree nothing is added here.
void TFolderWalk::LoadOuterIgnores(const std::string& root)
{
    // Climbing by DirName needs an absolute path without links or ".."; a relative one would never
    // arrive at "/".
    char* real = ::realpath(root.c_str(), nullptr);
    if (real == nullptr) {
        return;
    }
    const std::string absolute = real;
    std::free(real);
    // The work tree's top: the nearest folder from root upwards that holds .git.
    std::string top = absolute;
    while (!NodeExists(BytePath::Join(top, ".git"))) {
        if (top == "/") {
            return;
        }
        top = BytePath::DirName(top);
    }
    // Lowest first: .git/info/exclude, then each .gitignore from the top down to root's
    // parent; root's own and those below come during the walk.
    const std::string below = absolute == top ? "" : absolute.substr(top == "/" ? 1 : top.size() + 1);
    std::string text;
    if (ReadSmallFile(BytePath::Join(top, ".git/info/exclude"), text)) {
        m_ignores.push_back({TGitIgnore(text), below.empty() ? "" : below + "/", 0});
    }
    std::string folder = top;
    std::string rest = below; // path from folder down to root
    while (!rest.empty()) {
        if (ReadSmallFile(BytePath::Join(folder, ".gitignore"), text)) {
            m_ignores.push_back({TGitIgnore(text), rest + "/", 0});
        }
        const std::size_t slash = rest.find('/');
        const std::string part = rest.substr(0, slash);
        folder = BytePath::Join(folder, part);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
}

// Asks the innermost ignore file first, and the first one with an opinion decides, so a deeper
// .gitignore can bring back what a higher one excludes. This relies on m_ignores being ordered
// from the lowest precedence to the highest.
bool TFolderWalk::Ignored(const std::string& relative, bool isFolder) const
{
    for (auto frame = m_ignores.rbegin(); frame != m_ignores.rend(); ++frame) {
        // For a .gitignore in "src" strip is 4, so "src/a.pas" is matched as "a.pas".
        const std::string_view below = std::string_view(relative).substr(frame->strip);
        const TIgnoreVerdict verdict = frame->prefix.empty()
                                           ? frame->rules.Match(below, isFolder)
                                           : frame->rules.Match(frame->prefix + std::string(below), isFolder);
        if (verdict != TIgnoreVerdict::ivUndecided) {
            return verdict == TIgnoreVerdict::ivIgnored;
        }
    }
    return false;
}

void TFolderWalk::Emit(TFolderFile&& file)
{
    m_batch.push_back(std::move(file));
    // A batch size of 0 is treated as 1.
    if (m_batch.size() >= std::max<std::size_t>(m_options.batchSize, 1)) {
        Flush();
    }
}

// The span points into m_batch, which is cleared right after the call, so a handler must copy what
// it wants to keep.
void TFolderWalk::Flush()
{
    if (!m_batch.empty()) {
        (*m_onBatch)(std::span<const TFolderFile>(m_batch));
        m_batch.clear();
    }
}

// Resets all state first, so one object can walk several times. The handler is held by pointer for
// the length of the call only.
void TFolderWalk::Run(const std::string& root, const TBatchHandler& onBatch)
{
    m_onBatch = &onBatch;
    m_batch.clear();
    m_ignores.clear();
    m_ancestors.clear();
    m_problems.clear();
    m_cancelled = false;
    // The root itself may be a link to a folder: it is what the user asked for.
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // Saved before the message is built, since calls made for that may change errno.
        const int error = errno;
        throw EInOutError(Messages::Format(SFolderOpenError, {root, SystemReason(error)}), error);
    }
    if (m_options.gitIgnore) {
        LoadOuterIgnores(root);
    }
    WalkFolder(fd, "", 0);
    // Hands out the incomplete last batch, after a cancelled walk too.
    Flush();
    m_onBatch = nullptr;
}

// Owns fd from the moment of the call and closes it on every way out. The folder is read
// completely first, then its sub-folders are walked in sorted order, and its own files are emitted
// last.
void TFolderWalk::WalkFolder(int fd, const std::string& relative, int depth)
{
    struct stat self {};
    if (::fstat(fd, &self) != 0) {
        m_problems.push_back({relative, errno});
        ::close(fd);
        return;
    }
    const std::pair<unsigned long, unsigned long> identity(self.st_dev, self.st_ino);
    // Only the chain from the root down to here is compared, so a folder met again on another
    // branch is still walked; only one that contains itself is refused.
    if (std::find(m_ancestors.begin(), m_ancestors.end(), identity) != m_ancestors.end()) {
        m_problems.push_back({relative, ELOOP});
        ::close(fd);
        return;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        m_problems.push_back({relative, errno});
        ::close(fd);
        return;
    }
    // From here the descriptor belongs to dir and closedir closes it. That has to wait until the
    // end, as the calls below still open and examine entries relative to it.
    const int dirFd = ::dirfd(dir);
    std::vector<TNode> nodes;
    bool hasIgnoreFile = false;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const TNodeType type = TypeOf(dirFd, *entry);
        if (type == TNodeType::ntFile && name == ".gitignore") {
            hasIgnoreFile = true;
        }
        // Folders are kept whatever their name; files and links need a listed extension unless
        // everyFile is set.
        if (type == TNodeType::ntFolder || ((type == TNodeType::ntFile || type == TNodeType::ntLink) &&
                                            (m_options.everyFile || FileEntryKind(name).has_value()))) {
            nodes.push_back({std::string(name), type});
        }
    }
    if (errno != 0) {
        m_problems.push_back({relative, errno}); // what was read so far still counts
    }
    m_ancestors.push_back(identity);
    const std::size_t framesBefore = m_ignores.size();
    std::string ignoreText;
    // Pushed before any entry is judged, because the rules apply to this folder's own entries as
    // well.
    if (m_options.gitIgnore && hasIgnoreFile && ReadSmallFile(dirFd, ".gitignore", ignoreText)) {
        m_ignores.push_back({TGitIgnore(ignoreText), "", relative.empty() ? 0 : relative.size() + 1});
    }

    std::sort(nodes.begin(), nodes.end(),
              [](const TNode& a, const TNode& b) { return BytePath::LessIgnoreCase(a.name, b.name); });
    const std::string prefix = relative.empty() ? "" : relative + "/";
    // Files wait here while the loop descends, which puts the sub-folders' files ahead of them in
    // the output.
    std::vector<TFolderFile> files;
    for (const TNode& node : nodes) {
        std::string path = prefix + node.name;
        if (node.type == TNodeType::ntFolder) {
            // An excluded folder is not entered, so no rule inside it can bring a file back.
            if (SkippedFolder(node.name) || Ignored(path, true)) {
                continue;
            }
            // Checked only before entering a sub-folder. The flag then makes each caller up the
            // chain break off, and the files those folders had gathered are not emitted.
            if (m_options.stop.stop_requested()) {
                m_cancelled = true;
                break;
            }
            // The root has depth 0, so with maxDepth 128 a folder 128 levels down is still entered
            // and the next level is not. As each level keeps a descriptor open, this also bounds
            // their number.
            if (depth + 1 > m_options.maxDepth) {
                m_problems.push_back({std::move(path), ELOOP});
                continue;
            }
            // O_NOFOLLOW makes the open fail if the folder has been replaced by a link since it
            // was listed.
            const int childFd = ::openat(dirFd, node.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (childFd < 0) {
                m_problems.push_back({std::move(path), errno});
                continue;
            }
            WalkFolder(childFd, path, depth + 1);
            if (m_cancelled) {
                break;
            }
            continue;
        }
        if (node.type == TNodeType::ntLink) {
            // Listed when it leads to a regular file; stat follows it without opening anything.
            struct stat target {};
            if (::fstatat(dirFd, node.name.c_str(), &target, 0) != 0 || !S_ISREG(target.st_mode)) {
                continue;
            }
        }
        if (!Ignored(path, false)) {
            files.push_back({std::move(path), FileEntryKind(node.name).value_or(TProjectEntryKind::pekUnit)});
        }
    }
    if (!m_cancelled) {
        for (TFolderFile& file : files) {
            Emit(std::move(file));
        }
    }
    // Takes off this folder's rules and identity, also after a stop, so that its siblings are
    // judged by the outer rules alone.
    m_ignores.resize(framesBefore);
    m_ancestors.pop_back();
    ::closedir(dir);
}

// Copies each batch as it comes, since the span does not outlive the handler's call. An unreadable
// root raises EInOutError from Run and gives no listing.
TFolderListing ListFolder(const std::string& root, const TFolderWalkOptions& options)
{
    TFolderListing listing;
    TFolderWalk walk(options);
    walk.Run(root, [&listing](std::span<const TFolderFile> files) {
        listing.files.insert(listing.files.end(), files.begin(), files.end());
    });
    listing.problems = walk.Problems();
    return listing;
}
