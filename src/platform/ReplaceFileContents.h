// Writes a whole file so that a reader or a crash sees the old bytes or the new ones, never a mix.
#pragma once

#include <string>
#include <string_view>

namespace FileSystem {

// The bytes go to a new file beside fileName's final target (symbolic links are
// followed, so a link stays a link and its target gets the text), are flushed to
// the disk, take over the old file's access rights and replace it by a rename.
// On failure the old file is untouched, no temporary file is left, and
// EFCreateError names fileName with the system's reason.
void ReplaceFileContents(const std::string& fileName, std::string_view bytes);

} // namespace FileSystem
