// A stream on a file (POSIX file descriptors).
#include "platform/FileStream.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/SystemReason.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Opens the descriptor that the inherited Read, Write and Seek then use. Creating empties an
// existing file at once, before the first write. A caller that must know its data reached the disk
// ends with Commit, because the destructor closes without reporting an error.
TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : THandleStream(-1), m_fileName(fileName)
{
    if (mode == TFileMode::fmOpenRead) {
        // Non-blocking open so that a FIFO without a writer cannot hang us; reads block again after.
        m_fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0) {
            throw EFOpenError(Messages::Format(Messages::SFOpenErrorEx, {fileName, SystemReason(errno)}));
        }
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    } else {
        m_fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            throw EFCreateError(Messages::Format(Messages::SFCreateErrorEx, {fileName, SystemReason(errno)}));
        }
    }
}

TFileStream::~TFileStream()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void TFileStream::Commit()
{
    const bool synced = ::fsync(m_fd) == 0;
    // Saved at once, since close may overwrite errno. The close runs even after a failed fsync, so
    // the descriptor is given back either way.
    const int syncError = errno;
    const bool closed = ::close(m_fd) == 0;
    const int closeError = errno;
    // Cleared before the throw, or the destructor would close the same number again, which may by
    // then belong to another file.
    m_fd = -1;
    if (!synced || !closed) {
        throw EFCreateError(Messages::Format(Messages::SFCreateErrorEx,
                                             {m_fileName, SystemReason(synced ? closeError : syncError)}));
    }
}
