// File-system queries and changes (POSIX).
#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystem {

// Classes a link by what it points to, so a dangling link is pkNone, as is a path that stat fails
// on for another reason, such as a folder that may not be searched. FileExists, DirectoryExists
// and ForceDirectories rest on this answer.
TPathKind KindOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return TPathKind::pkNone;
    }
    return S_ISDIR(info.st_mode) ? TPathKind::pkFolder : TPathKind::pkFile;
}

bool FileExists(const std::string& path) { return KindOf(path) == TPathKind::pkFile; }

bool DirectoryExists(const std::string& path) { return KindOf(path) == TPathKind::pkFolder; }

bool ForceDirectories(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    if (DirectoryExists(path)) {
        return true;
    }
    // Starting at the last but one character skips a trailing slash: "a/b/" splits at index 1 and
    // its parent is "a". A slash at index 0 is the root, which needs no creating.
    const std::size_t slash = path.find_last_of('/', path.size() - 2);
    if (slash != std::string::npos && slash > 0 && !ForceDirectories(path.substr(0, slash))) {
        return false;
    }
    // EEXIST still succeeds if another process made the folder after the check above, but not if a
    // file has the name.
    return ::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && DirectoryExists(path));
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RemoveDir(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

bool ResolveLinks(const std::string& path, std::string& target)
{
    // The kernel's own limit for links in one lookup.
    constexpr int kMaxLinks = 40;
    target = path;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat info {};
        // A missing target ends the walk with success, since a file may yet be created there.
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return true;
        }
        // Some file systems, such as /proc, report size 0 for a link, so PATH_MAX bytes are
        // allowed for.
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0) {
            return false;
        }
        link.resize(static_cast<std::size_t>(length));
        const std::size_t slash = target.find_last_of('/');
        // A relative link counts from the folder that holds it: "/etc/a" pointing to "b" becomes
        // "/etc/b".
        if (link.empty() || link.front() == '/' || slash == std::string::npos) {
            target = link;
        } else {
            target = target.substr(0, slash + 1) + link;
        }
    }
    errno = ELOOP;
    return false;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace FileSystem
