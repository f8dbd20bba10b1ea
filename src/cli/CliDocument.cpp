// Loading a file for a CLI command.
#include "cli/CliDocument.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"

#include <cerrno>
#include <cstring>

void RequireCliFile(const std::string& fileName)
{
    if (!FileSystem::FileExists(fileName)) {
        const char* reason = FileSystem::DirectoryExists(fileName) ? std::strerror(EISDIR) : std::strerror(ENOENT);
        throw EFOpenError(Messages::Format(Messages::SFOpenErrorEx, {fileName, reason}));
    }
}

TLoadOutcome LoadCliDocument(const std::string& fileName, TLineList& lines)
{
    RequireCliFile(fileName);
    return LoadDocumentLines(fileName, lines);
}
