// Which file a path names, whatever the path: its device and inode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// Follows symbolic links; nothing when the path names nothing that can be asked.
std::optional<TFileIdentity> FileIdentityOf(const std::string& path);
