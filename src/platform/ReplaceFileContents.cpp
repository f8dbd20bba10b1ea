// Whole-file writes through a temporary file and a rename (POSIX).
#include "platform/ReplaceFileContents.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/SystemReason.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystem {

namespace {

constexpr int kMaxTemporaryNames = 100;

[[noreturn]] void RaiseCreateError(const std::string& fileName, int error)
{
    throw EFCreateError(Messages::Format(Messages::SFCreateErrorEx, {fileName, SystemReason(error)}));
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file descriptor that is closed on every path out.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : m_fd(fd) {}
    ~TDescriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes now, reporting the error close() gives (a late write error on some file systems).
    int Close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// Creates a file of a name nobody uses yet beside target; O_EXCL so that nothing
// already there (a stale file, a planted link) is written through.
int CreateTemporary(const std::string& target, mode_t mode, std::string& name)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < kMaxTemporaryNames; ++attempt) {
        name = target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// 0 on success, else the error number.
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return put < 0 ? errno : ENOSPC;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

// Writes, flushes and closes the temporary file; 0 on success, else the error number.
int FillTemporary(TDescriptor& file, std::string_view bytes, const struct stat* old)
{
    if (const int error = WriteAll(file.Get(), bytes)) {
        return error;
    }
    // The new file gets the rights of the one it replaces; a new file keeps the umask's.
    if (old != nullptr && ::fchmod(file.Get(), old->st_mode & 07777) != 0) {
        return errno;
    }
    if (::fsync(file.Get()) != 0) {
        return errno;
    }
    return file.Close();
}

// Makes the rename itself last through a crash; a folder that cannot be synced costs nothing worse.
void SyncFolder(const std::string& folder)
{
    const TDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) {
        ::fsync(dir.Get());
    }
}

} // namespace

void ReplaceFileContents(const std::string& fileName, std::string_view bytes)
{
    std::string target;
    if (!ResolveLinks(fileName, target)) {
        RaiseCreateError(fileName, errno);
    }
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    std::string temporary;
    TDescriptor file(CreateTemporary(target, 0644, temporary));
    if (file.Get() < 0) {
        RaiseCreateError(fileName, errno);
    }
    int error = FillTemporary(file, bytes, replacing ? &old : nullptr);
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        RaiseCreateError(fileName, error);
    }
    SyncFolder(FolderOf(target));
}

} // namespace FileSystem
