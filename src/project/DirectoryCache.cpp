// Case-insensitive file lookup over cached folder listings.
#include "project/DirectoryCache.h"

#include "walk/BytePath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Finds the real spelling of a path whose case may be off. Resolve first tries the path as given,
// then walks it part by part through FindInFolder, which tests the exact name before it turns to a
// listing that is read once and kept in m_listings. ResolveFile and ResolveFolder add a check of
// the kind. Existence is tested with lstat, so a dangling symbolic link exists for Resolve, but
// the kind checks follow links and turn it down.
bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The returned reference stays valid when further folders are added, because unordered_map does
// not move its elements. A folder that cannot be opened is stored as an empty listing, so it is
// not tried again.
const TDirectoryCache::TListing& TDirectoryCache::Listing(const std::string& folder)
{
    const auto found = m_listings.find(folder);
    if (found != m_listings.end()) {
        return found->second;
    }
    TListing listing;
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // On success the stream owns the descriptor and closedir releases it; only when fdopendir
        // fails must it be closed by hand.
        if (DIR* dir = ::fdopendir(fd)) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                auto [slot, added] = listing.try_emplace(BytePath::AsciiLower(name), name);
                // readdir has no fixed order, so the smaller name is kept: of "Unit1.pas" and
                // "UNIT1.pas" the second wins.
                if (!added && name < slot->second) {
                    slot->second = name;
                }
            }
            ::closedir(dir);
        } else {
            ::close(fd);
        }
    }
    return m_listings.emplace(folder, std::move(listing)).first->second;
}

std::optional<std::string> TDirectoryCache::FindInFolder(const std::string& folder, std::string_view name)
{
    const std::string exact = BytePath::Join(folder, name);
    if (Exists(exact)) {
        return std::string(name);
    }
    const TListing& listing = Listing(folder);
    const auto found = listing.find(BytePath::AsciiLower(name));
    if (found == listing.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> TDirectoryCache::Resolve(std::string_view path)
{
    const std::string normal = BytePath::Normalize(path);
    if (Exists(normal)) {
        return normal;
    }
    // Part by part from the front: the first part that does not exist exactly is looked up.
    std::string resolved = normal.front() == '/' ? "/" : "";
    std::size_t start = resolved.size();
    while (start < normal.size()) {
        // With no further slash, npos is cut to the length, so the last part is handled like the
        // others.
        const std::size_t end = std::min(normal.find('/', start), normal.size());
        const std::string_view part = std::string_view(normal).substr(start, end - start);
        if (part == "..") {
            resolved = BytePath::Join(resolved, part);
        } else {
            // Each part is looked up under the real names found so far: "src/Unit1.pas" can become
            // "Src" and then "Src/unit1.pas".
            const std::optional<std::string> name = FindInFolder(resolved.empty() ? "." : resolved, part);
            if (!name) {
                return std::nullopt;
            }
            resolved = BytePath::Join(resolved, *name);
        }
        start = end + 1;
    }
    return resolved;
}

std::optional<std::string> TDirectoryCache::ResolveFile(std::string_view path)
{
    std::optional<std::string> resolved = Resolve(path);
    if (resolved && !IsRegularFile(*resolved)) {
        return std::nullopt;
    }
    return resolved;
}

std::optional<std::string> TDirectoryCache::ResolveFolder(std::string_view path)
{
    std::optional<std::string> resolved = Resolve(path);
    if (resolved && !IsFolder(*resolved)) {
        return std::nullopt;
    }
    return resolved;
}
