// Reading a project file of any kind.
#include "project/ProjectFile.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/SystemReason.h"
#include "project/DelphiProject.h"
#include "project/LazarusProject.h"
#include "project/PascalProjectReader.h"
#include "walk/BytePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loads a project file whole into memory and picks a reader for it by the path's lower-cased
// extension. ReadProjectFile calls ReadWholeFile first, then passes the text on together with what
// that reader needs to place relative paths. Failures to get the text leave through Fail as
// EFOpenError with the path and a reason, so a caller gets the whole text or an exception.
constexpr std::string_view SNoRegularFile = "keine gewöhnliche Datei";
constexpr std::string_view SFileTooLarge = "Datei zu groß";

[[noreturn]] void Fail(const std::string& path, std::string_view reason)
{
    throw EFOpenError(Messages::Format(Messages::SFOpenErrorEx, {path, reason}));
}

} // namespace

bool IsProjectFileName(std::string_view name)
{
    const std::string extension = BytePath::LowerExtension(name);
    return extension == ".dpr" || extension == ".dpk" || extension == ".lpr" || extension == ".dproj" ||
           extension == ".groupproj" || extension == ".lpi" || extension == ".lpk";
}

std::string ReadWholeFile(const std::string& path, std::size_t maxSize)
{
    // stat first: opening a FIFO would block, opening a device could do anything.
    struct stat info {};
    // errno goes straight into SystemReason, before another call can overwrite it.
    if (::stat(path.c_str(), &info) != 0) {
        Fail(path, SystemReason(errno));
    }
    // stat follows symbolic links, so a link to a regular file passes. A folder gets the system's
    // own wording for EISDIR.
    if (!S_ISREG(info.st_mode)) {
        Fail(path, S_ISDIR(info.st_mode) ? SystemReason(EISDIR) : std::string(SNoRegularFile));
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxSize) {
        Fail(path, SFileTooLarge);
    }
    // O_NONBLOCK keeps open from hanging should the path have become a FIFO since stat; it changes
    // nothing for a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail(path, SystemReason(errno));
    }
    std::string text;
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Saved before close, which may set errno itself.
            const int error = errno;
            ::close(fd);
            Fail(path, SystemReason(error));
        }
        if (got == 0) {
            break;
        }
        // The file may have grown since stat; the limit holds all the same.
        if (text.size() + static_cast<std::size_t>(got) > maxSize) {
            ::close(fd);
            Fail(path, SFileTooLarge);
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

std::vector<std::string> SplitPathList(std::string_view list)
{
    // "a; ;b" gives "a" and "b". With "a;" start reaches 2, the list's size, where substr still
    // gives an empty part; the next start is 3 and ends the loop.
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        const std::string_view part = BytePath::TrimBlanks(list.substr(start, end - start));
        if (!part.empty()) {
            paths.emplace_back(part);
        }
        start = end + 1;
    }
    return paths;
}

TProjectFile ReadProjectFile(const std::string& path, const TProjectChoice& choice)
{
    const std::string text = ReadWholeFile(path);
    const std::string extension = BytePath::LowerExtension(path);
    if (extension == ".dproj") {
        return ReadDelphiProject(text, path, choice);
    }
    if (extension == ".groupproj") {
        return ReadProjectGroup(text, path, choice);
    }
    if (extension == ".lpi" || extension == ".lpk") {
        return ReadLazarusProject(text, BytePath::DirName(path), choice);
    }
    // What is left, in practice .dpr, .dpk and .lpr, is Pascal source. The extension is not
    // checked again here, so callers test IsProjectFileName first.
    return ReadPascalProject(text);
}
