// File-system queries and changes the program needs; paths are UTF-8.
#pragma once

#include <string>

namespace FileSystem {

enum class TPathKind { pkNone, pkFile, pkFolder };
// What the path names, links followed; anything that exists and is no folder counts as a file.
TPathKind KindOf(const std::string& path);
// True for an existing file that is not a folder.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);
bool DeleteFile(const std::string& path);
// Removes a folder only when it is empty.
bool RemoveDir(const std::string& path);
// Renames over an existing file in one step.
bool RenameFile(const std::string& from, const std::string& to);
// Follows symbolic links from path to what is not one (which need not exist):
// the path a write meant for path must go to. False with errno ELOOP when the
// links go round in a circle, or with the error of reading a link.
bool ResolveLinks(const std::string& path, std::string& target);

} // namespace FileSystem
