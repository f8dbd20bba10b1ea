// Finds files whose names a project spells in another case, reading each folder once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Projects written on Windows name "Unit1.pas" for "unit1.pas". A lookup takes the
// exact name when it exists and otherwise the first name in the folder, in byte
// order, that equals it with ASCII case folded. Folder listings are cached for the
// cache's lifetime, so a project naming 10,000 units in one folder reads it once;
// a file created afterwards is found only by its exact name. Not thread-safe: each
// user keeps its own.
class TDirectoryCache {
public:
    TDirectoryCache() = default;
    TDirectoryCache(const TDirectoryCache&) = delete;
    TDirectoryCache& operator=(const TDirectoryCache&) = delete;

    // The existing path for path, each part matched without regard to case where
    // the exact one does not exist; nullopt when some part matches nothing. Only stats
    // and folder listings: nothing is opened.
    std::optional<std::string> Resolve(std::string_view path);
    // Resolve, and the result is a regular file (through symbolic links).
    std::optional<std::string> ResolveFile(std::string_view path);
    // Resolve, and the result is a folder.
    std::optional<std::string> ResolveFolder(std::string_view path);

    // The name in the folder that equals name without regard to ASCII case, exact first.
    std::optional<std::string> FindInFolder(const std::string& folder, std::string_view name);

private:
    // Lower-cased name to the real name, first in byte order winning.
    using TListing = std::unordered_map<std::string, std::string>;
    const TListing& Listing(const std::string& folder);

    std::unordered_map<std::string, TListing> m_listings;
};

// Whether the path names an existing regular file / folder, following symbolic links.
bool IsRegularFile(const std::string& path);
bool IsFolder(const std::string& path);
