// File-system queries and changes the program needs; paths are UTF-8.
#pragma once

#include <string>

namespace FileSystem {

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

} // namespace FileSystem
